#include "cli/report.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultsCsv, TheWizardsColumnsWithFormulaNamesEscaped) {
  std::vector<cli::ResultRow> rows = {
      {"02-4C-51-00-00-01", "=HYPERLINK(\"x\")", "192.168.1.101", true, "joined", "done", "Set up.", false},
      {"02-4C-51-00-00-02", "-1+2", "", false, "failed", "failed", "a; b", false},
      {"02-4C-51-00-00-03", "@Hall", "192.168.1.64", false, "not reached", "not started", "Not started.",
       false},
  };
  EXPECT_EQ(cli::ResultsCsv(rows),
            "MAC,label,address,password changed,Wi-Fi,message\r\n"
            "02-4C-51-00-00-01,\"'=HYPERLINK(\"\"x\"\")\",192.168.1.101,yes,joined,Set up.\r\n"
            "02-4C-51-00-00-02,'-1+2,,no,failed,\"a; b\"\r\n"
            "02-4C-51-00-00-03,'@Hall,192.168.1.64,no,not reached,Not started.\r\n");
}

TEST(CsvField, WhatStartsLikeAFormulaAlsoAfterBlanksOrInFullwidth) {
  struct Case {
    std::string value, field;
  } cases[] = {
      {"Hall", "Hall"},
      {"  =1+1", "'  =1+1"},
      {"\xc2\xa0+1", "'\xc2\xa0+1"},
      {"\xef\xbc\x9dSUM(A1)", "'\xef\xbc\x9dSUM(A1)"},
      {"\tx", "'\tx"},
      {"a-b", "a-b"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(cli::CsvField(c.value), c.field) << c.value;
}

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsUtf8) {
  EXPECT_EQ(cli::JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  EXPECT_EQ(cli::JsonString("Caf\xc3\xa9"), "\"Caf\xc3\xa9\"");
  // A byte that is no UTF-8 becomes an escape, so that the line stays valid JSON.
  EXPECT_EQ(cli::JsonString("x\xff"), "\"x\\u00ff\"");
  EXPECT_EQ(cli::JsonString("\xc3"), "\"\\u00c3\"");
}

} // namespace
