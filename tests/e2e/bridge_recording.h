/* Stand-ins for the two libraries in the bridge's end-to-end tests: each call appends its name (never its
 * arguments) to calls.log beside the library, so that a test can tell what the program asked and when. */
#pragma once

#define _GNU_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static void RecordCall(const char *name) {
  static char path[PATH_MAX];
  if (!path[0]) {
    Dl_info info;
    if (!dladdr((void *)RecordCall, &info) || !info.dli_fname)
      return;
    const char *slash = strrchr(info.dli_fname, '/');
    size_t length = slash ? (size_t)(slash - info.dli_fname) : 0;
    snprintf(path, sizeof path, "%.*s/calls.log", (int)length, length ? info.dli_fname : ".");
  }
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0)
    return;
  char line[128];
  int n = snprintf(line, sizeof line, "%s\n", name);
  /* One write with O_APPEND: lines of both libraries never mix. */
  if (write(fd, line, (size_t)n) != n) {
  }
  close(fd);
}
