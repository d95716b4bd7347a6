#include "platform/browser/bridge_protocol.h"

#include <json-glib/json-glib.h>

#include <sys/socket.h>

#include <cerrno>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::bridge {
namespace {

template <class T> struct GObjectDeleter {
  void operator()(T *object) const { g_object_unref(object); }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

// Ids and codes travel as JSON integers (64-bit in json-glib).
void AddInt(JsonBuilder *builder, const char *name, std::int64_t value) {
  json_builder_set_member_name(builder, name);
  json_builder_add_int_value(builder, value);
}
void AddString(JsonBuilder *builder, const char *name, const std::string &value) {
  json_builder_set_member_name(builder, name);
  json_builder_add_string_value(builder, value.c_str());
}

// Numbers travel as their shortest exact text: JSON has no NaN or infinities, and json-glib's own
// writer spoils exponent forms ("1e-300.0").
void AddNumber(JsonBuilder *builder, double value) {
  if (std::isnan(value)) {
    json_builder_add_string_value(builder, "NaN");
  } else if (std::isinf(value)) {
    json_builder_add_string_value(builder, value > 0 ? "Infinity" : "-Infinity");
  } else {
    char text[G_ASCII_DTOSTR_BUF_SIZE];
    json_builder_add_string_value(builder, g_ascii_dtostr(text, sizeof text, value));
  }
}

void AddValue(JsonBuilder *builder, const WireValue &value) {
  json_builder_begin_object(builder);
  switch (value.kind) {
  case WireValue::Kind::Undefined:
    json_builder_set_member_name(builder, "undefined");
    json_builder_add_boolean_value(builder, TRUE);
    break;
  case WireValue::Kind::Null:
    json_builder_set_member_name(builder, "null");
    json_builder_add_boolean_value(builder, TRUE);
    break;
  case WireValue::Kind::Boolean:
    json_builder_set_member_name(builder, "boolean");
    json_builder_add_boolean_value(builder, value.boolean);
    break;
  case WireValue::Kind::Number:
    json_builder_set_member_name(builder, "number");
    AddNumber(builder, value.number);
    break;
  case WireValue::Kind::String:
    AddString(builder, "string", value.text);
    break;
  case WireValue::Kind::Other:
    AddString(builder, "other", value.text);
    break;
  }
  json_builder_end_object(builder);
}

const char *OutcomeName(PageOutcome outcome) {
  switch (outcome) {
  case PageOutcome::Done:
    return "done";
  case PageOutcome::Missing:
    return "missing";
  case PageOutcome::Threw:
    return "threw";
  case PageOutcome::Refused:
    return "refused";
  }
  return "";
}

void Build(JsonBuilder *builder, const Hello &hello) {
  AddString(builder, "type", "hello");
  AddString(builder, "token", hello.token);
}
void Build(JsonBuilder *builder, const ExternalCall &call) {
  AddString(builder, "type", "call");
  AddInt(builder, "id", static_cast<std::int64_t>(call.id));
  AddString(builder, "method", call.method);
  json_builder_set_member_name(builder, "args");
  json_builder_begin_array(builder);
  for (const auto &arg : call.args)
    AddValue(builder, arg);
  json_builder_end_array(builder);
}
void Build(JsonBuilder *builder, const ExternalEnd &end) {
  AddString(builder, "type", "end");
  AddInt(builder, "id", static_cast<std::int64_t>(end.id));
  AddInt(builder, "hresult", end.hresult);
}
void Build(JsonBuilder *builder, const PageRequest &request) {
  AddString(builder, "type", "page");
  AddInt(builder, "id", static_cast<std::int64_t>(request.id));
  AddString(builder, "function", request.function);
  json_builder_set_member_name(builder, "texts");
  json_builder_begin_array(builder);
  for (const auto &text : request.texts)
    json_builder_add_string_value(builder, text.c_str());
  json_builder_end_array(builder);
}
void Build(JsonBuilder *builder, const PageDone &done) {
  AddString(builder, "type", "done");
  AddInt(builder, "id", static_cast<std::int64_t>(done.id));
  AddString(builder, "outcome", OutcomeName(done.outcome));
}

// Readers that refuse a member of the wrong type instead of taking json-glib's silent defaults.
std::optional<std::string> StringMember(JsonObject *object, const char *name) {
  JsonNode *node = json_object_get_member(object, name);
  if (!node || !JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_STRING)
    return std::nullopt;
  return std::string(json_node_get_string(node));
}
std::optional<std::int64_t> IntMember(JsonObject *object, const char *name) {
  JsonNode *node = json_object_get_member(object, name);
  if (!node || !JSON_NODE_HOLDS_VALUE(node) || json_node_get_value_type(node) != G_TYPE_INT64)
    return std::nullopt;
  return json_node_get_int(node);
}
std::optional<std::uint64_t> IdMember(JsonObject *object) {
  auto id = IntMember(object, "id");
  if (!id || *id < 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(*id);
}
JsonArray *ArrayMember(JsonObject *object, const char *name) {
  JsonNode *node = json_object_get_member(object, name);
  return node && JSON_NODE_HOLDS_ARRAY(node) ? json_node_get_array(node) : nullptr;
}

std::optional<double> NumberOf(JsonNode *node) {
  if (!JSON_NODE_HOLDS_VALUE(node))
    return std::nullopt;
  GType type = json_node_get_value_type(node);
  if (type == G_TYPE_INT64 || type == G_TYPE_DOUBLE)
    return json_node_get_double(node);
  if (type != G_TYPE_STRING)
    return std::nullopt;
  const char *text = json_node_get_string(node);
  if (std::strcmp(text, "NaN") == 0)
    return std::numeric_limits<double>::quiet_NaN();
  if (std::strcmp(text, "Infinity") == 0)
    return std::numeric_limits<double>::infinity();
  if (std::strcmp(text, "-Infinity") == 0)
    return -std::numeric_limits<double>::infinity();
  char *end = nullptr;
  double value = g_ascii_strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<WireValue> ValueOf(JsonNode *node) {
  if (!JSON_NODE_HOLDS_OBJECT(node))
    return std::nullopt;
  JsonObject *object = json_node_get_object(node);
  if (json_object_get_size(object) != 1)
    return std::nullopt;
  WireValue value;
  if (json_object_has_member(object, "undefined")) {
    value.kind = WireValue::Kind::Undefined;
  } else if (json_object_has_member(object, "null")) {
    value.kind = WireValue::Kind::Null;
  } else if (JsonNode *flag = json_object_get_member(object, "boolean")) {
    if (!JSON_NODE_HOLDS_VALUE(flag) || json_node_get_value_type(flag) != G_TYPE_BOOLEAN)
      return std::nullopt;
    value.kind = WireValue::Kind::Boolean;
    value.boolean = json_node_get_boolean(flag);
  } else if (JsonNode *number = json_object_get_member(object, "number")) {
    auto parsed = NumberOf(number);
    if (!parsed)
      return std::nullopt;
    value.kind = WireValue::Kind::Number;
    value.number = *parsed;
  } else if (auto text = StringMember(object, "string")) {
    value.kind = WireValue::Kind::String;
    value.text = std::move(*text);
  } else if (auto other = StringMember(object, "other")) {
    value.kind = WireValue::Kind::Other;
    value.text = std::move(*other);
  } else {
    return std::nullopt;
  }
  return value;
}

std::optional<Message> DecodeCall(JsonObject *object) {
  auto id = IdMember(object);
  auto method = StringMember(object, "method");
  JsonArray *args = ArrayMember(object, "args");
  if (!id || !method || !args)
    return std::nullopt;
  ExternalCall call{*id, std::move(*method), {}};
  for (guint i = 0; i < json_array_get_length(args); ++i) {
    auto value = ValueOf(json_array_get_element(args, i));
    if (!value)
      return std::nullopt;
    call.args.push_back(std::move(*value));
  }
  return call;
}

std::optional<Message> DecodePageRequest(JsonObject *object) {
  auto id = IdMember(object);
  auto function = StringMember(object, "function");
  JsonArray *texts = ArrayMember(object, "texts");
  if (!id || !function || !texts)
    return std::nullopt;
  PageRequest request{*id, std::move(*function), {}};
  for (guint i = 0; i < json_array_get_length(texts); ++i) {
    JsonNode *text = json_array_get_element(texts, i);
    if (!JSON_NODE_HOLDS_VALUE(text) || json_node_get_value_type(text) != G_TYPE_STRING)
      return std::nullopt;
    request.texts.emplace_back(json_node_get_string(text));
  }
  return request;
}

std::optional<Message> DecodeDone(JsonObject *object) {
  auto id = IdMember(object);
  auto outcome = StringMember(object, "outcome");
  if (!id || !outcome)
    return std::nullopt;
  for (auto known : {PageOutcome::Done, PageOutcome::Missing, PageOutcome::Threw, PageOutcome::Refused})
    if (*outcome == OutcomeName(known))
      return PageDone{*id, known};
  return std::nullopt;
}

std::optional<Message> DecodeEnd(JsonObject *object) {
  auto id = IdMember(object);
  auto hresult = IntMember(object, "hresult");
  if (!id || !hresult || *hresult < std::numeric_limits<std::int32_t>::min() ||
      *hresult > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return ExternalEnd{*id, static_cast<std::int32_t>(*hresult)};
}

} // namespace

std::string Encode(const Message &message) {
  GObjectPtr<JsonBuilder> builder(json_builder_new());
  json_builder_begin_object(builder.get());
  std::visit([&](const auto &m) { Build(builder.get(), m); }, message);
  json_builder_end_object(builder.get());
  JsonNode *root = json_builder_get_root(builder.get());
  GObjectPtr<JsonGenerator> generator(json_generator_new());
  json_generator_set_root(generator.get(), root);
  gsize length = 0;
  gchar *data = json_generator_to_data(generator.get(), &length);
  std::string line(data, length);
  g_free(data);
  json_node_unref(root);
  line.push_back('\n');
  return line;
}

std::optional<Message> Decode(const std::string &line) {
  GObjectPtr<JsonParser> parser(json_parser_new());
  if (!json_parser_load_from_data(parser.get(), line.data(), static_cast<gssize>(line.size()), nullptr))
    return std::nullopt;
  JsonNode *root = json_parser_get_root(parser.get());
  if (!root || !JSON_NODE_HOLDS_OBJECT(root))
    return std::nullopt;
  JsonObject *object = json_node_get_object(root);
  auto type = StringMember(object, "type");
  if (!type)
    return std::nullopt;
  if (*type == "hello") {
    auto token = StringMember(object, "token");
    if (!token)
      return std::nullopt;
    return Hello{std::move(*token)};
  }
  if (*type == "call")
    return DecodeCall(object);
  if (*type == "end")
    return DecodeEnd(object);
  if (*type == "page")
    return DecodePageRequest(object);
  if (*type == "done")
    return DecodeDone(object);
  return std::nullopt;
}

bool WriteMessage(int fd, const Message &message) {
  const std::string line = Encode(message);
  std::size_t written = 0;
  while (written < line.size()) {
    // MSG_NOSIGNAL: a peer that went away is a failed write, not the end of the process.
    const ssize_t n = send(fd, line.data() + written, line.size() - written, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> LineBuffer::NextLine() {
  auto newline = pending_.find('\n');
  if (newline == std::string::npos)
    return std::nullopt;
  std::string line = pending_.substr(0, newline);
  pending_.erase(0, newline + 1);
  return line;
}

} // namespace platform::bridge
