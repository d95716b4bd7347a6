/*
 * Writes and parses the WS-Discovery messages Probe, ProbeMatches, Hello and Bye, and decides
 * whether a service answers a probe. The writers add the addressing headers, then the sequence
 * where the message has one, then the body. ParseDiscoveryMessage goes the other way, choosing the
 * message by the body's first element and limiting how many entries it takes. Matches works on the
 * resulting structs and compares scopes through ScopeMatches, which shares SplitScope with
 * OnvifScopeValue. Nothing here sends or remembers anything: message ids and sequence numbers come
 * from the caller, with NewUuidUrn to make an id.
 */
#include "sdk/onvif/ws_discovery.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace sdk::onvif {

namespace {

// OnvifScopeValue tests the same scheme and authority as separate literals, so a change here must
// be made there too or it stops finding the scopes OnvifScope makes.
constexpr std::string_view kOnvifScopePrefix = "onvif://www.onvif.org/";

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The white-space separated entries of a list value; nullopt past the bound.
std::optional<std::vector<std::string>> SplitList(std::string_view text) {
  std::vector<std::string> entries;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsXmlSpace(text[i]))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsXmlSpace(text[i]))
      ++i;
    // Trailing white space leaves i equal to start, so it adds no empty entry.
    if (i > start) {
      // Tested before adding: a list of exactly kMaxListEntries passes, and one entry more refuses
      // the whole list instead of cutting it short.
      if (entries.size() == kMaxListEntries)
        return std::nullopt;
      entries.emplace_back(text.substr(start, i - start));
    }
  }
  return entries;
}

// Entries are joined as they are, so none may hold white space: SplitList would read such an entry
// back as two.
std::string JoinList(const std::vector<std::string> &entries) {
  std::string joined;
  for (const auto &entry : entries) {
    if (!joined.empty())
      joined += ' ';
    joined += entry;
  }
  return joined;
}

// A missing, non-numeric or overflowing value gives 0, because from_chars leaves value untouched
// when it fails. Characters after the number are ignored: "12a" gives 12.
std::uint32_t ParseUnsigned(std::optional<std::string> text) {
  std::uint32_t value = 0;
  if (text)
    std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

// Folds ASCII letters only, so the result does not depend on the locale. Texts of different
// lengths are never equal.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An incomplete or invalid escape is kept as it stands, so "100%" stays "100%". The text is
    // decoded once only: "%2541" becomes "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// A scope split at "://" into scheme, authority and path segments; nullopt for a scope of another form.
struct ScopeParts {
  // The parts are views into the scope that was split, so that string must outlive them.
  std::string_view scheme;
  std::string_view authority;
  std::vector<std::string_view> segments;
};

// A scope with the path /location/floor%201/ gives the segments "location" and "floor%201"; they
// stay escaped here, and callers decode them one by one.
std::optional<ScopeParts> SplitScope(std::string_view scope) {
  const auto separator = scope.find("://");
  if (separator == std::string_view::npos || separator == 0)
    return std::nullopt;
  ScopeParts parts;
  parts.scheme = scope.substr(0, separator);
  std::string_view rest = scope.substr(separator + 3);
  // Queries and fragments take no part in a match.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Without a slash the authority takes all of rest and there are no segments. Such a probed scope
  // matches every scope of the same scheme and authority.
  const auto slash = rest.find('/');
  parts.authority = rest.substr(0, slash);
  if (slash == std::string_view::npos)
    return parts;
  rest.remove_prefix(slash + 1);
  // One trailing slash ends the loop with rest empty and adds nothing. A double slash inside the
  // path gives an empty segment, which counts in a match like any other.
  while (!rest.empty()) {
    const auto next = rest.find('/');
    parts.segments.push_back(rest.substr(0, next));
    if (next == std::string_view::npos)
      break;
    rest.remove_prefix(next + 1);
  }
  // A trailing slash adds no segment.
  if (!parts.segments.empty() && parts.segments.back().empty())
    parts.segments.pop_back();
  return parts;
}

void AddAppSequence(EnvelopeBuilder &builder, const AppSequence &sequence) {
  xmlNode *node = builder.AddHeader(kDiscovery, "AppSequence");
  builder.SetAttribute(node, "InstanceId", std::to_string(sequence.instanceId));
  // An empty id means the attribute is absent, and ReadAppSequence turns an absent one back into
  // an empty string.
  if (!sequence.sequenceId.empty())
    builder.SetAttribute(node, "SequenceId", sequence.sequenceId);
  builder.SetAttribute(node, "MessageNumber", std::to_string(sequence.messageNumber));
}

// AddHeader takes no text, so the addressing headers get theirs through this.
void SetText(xmlNode *node, std::string_view text) {
  // A text node, escaped when written.
  xmlNodeAddContentLen(node, reinterpret_cast<const xmlChar *>(text.data()), static_cast<int>(text.size()));
}

void AddAddressing(EnvelopeBuilder &builder, std::string_view action, std::string_view messageId,
                   std::string_view to, std::string_view relatesTo = {}) {
  // Only WriteProbeMatches passes relatesTo, to tie its answer to a request; when it is empty no
  // RelatesTo header is written.
  SetText(builder.AddHeader(kAddressing, "MessageID"), messageId);
  if (!relatesTo.empty())
    SetText(builder.AddHeader(kAddressing, "RelatesTo"), relatesTo);
  SetText(builder.AddHeader(kAddressing, "To"), to);
  SetText(builder.AddHeader(kAddressing, "Action"), action);
}

// The QName text of each type, each namespace declared once with its usual prefix (or a made-up one).
std::string TypeList(EnvelopeBuilder &builder, const std::vector<QualifiedName> &types) {
  std::vector<std::string> names;
  std::vector<std::string> unknown; // URIs given made-up prefixes, in order
  for (const auto &type : types) {
    const auto known = std::find_if(std::begin(kKnownNamespaces), std::end(kKnownNamespaces),
                                    [&](const Namespace &ns) { return ns.uri == type.uri; });
    if (known != std::end(kKnownNamespaces)) {
      names.push_back(builder.QName(*known, type.localName));
      continue;
    }
    // The made-up prefix is the URI's position in unknown, so a repeated URI keeps its prefix:
    // unknown URIs a, b, a are written with t0, t1, t0.
    auto position = std::find(unknown.begin(), unknown.end(), type.uri);
    if (position == unknown.end())
      position = unknown.insert(unknown.end(), type.uri);
    const std::string prefix = "t" + std::to_string(position - unknown.begin());
    names.push_back(builder.QName(Namespace{prefix, type.uri}, type.localName));
  }
  return JoinList(names);
}

// EndpointReference, Types, Scopes, XAddrs and MetadataVersion, in the schema's order; empty lists and a
// zero version left out where withVersion is false.
void AddService(EnvelopeBuilder &builder, xmlNode *parent, const TargetService &service, bool withVersion) {
  // Written even when the address is empty, but ReadService refuses a service without an address,
  // so callers must set one.
  xmlNode *reference = builder.AddChild(parent, kAddressing, "EndpointReference");
  builder.AddChild(reference, kAddressing, "Address", service.endpointReference);
  if (!service.types.empty()) {
    const std::string types = TypeList(builder, service.types);
    builder.AddChild(parent, kDiscovery, "Types", types);
  }
  if (!service.scopes.empty())
    builder.AddChild(parent, kDiscovery, "Scopes", JoinList(service.scopes));
  if (!service.xaddrs.empty())
    builder.AddChild(parent, kDiscovery, "XAddrs", JoinList(service.xaddrs));
  if (withVersion)
    builder.AddChild(parent, kDiscovery, "MetadataVersion", std::to_string(service.metadataVersion));
}

// A header block by local name in any namespace: clients mix WS-Addressing's versions.
const xmlNode *FindHeaderByName(const Envelope &envelope, std::string_view localName) {
  for (const xmlNode *block : envelope.HeaderBlocks())
    if (block->name && std::string_view(reinterpret_cast<const char *>(block->name)) == localName)
      return block;
  return nullptr;
}

// An empty header counts as a missing one, which is why ParseDiscoveryMessage also refuses a blank
// MessageID. Only the first block of that name is looked at.
std::optional<std::string> HeaderText(const Envelope &envelope, std::string_view localName) {
  const xmlNode *block = FindHeaderByName(envelope, localName);
  if (!block)
    return std::nullopt;
  std::string text = Text(block);
  if (text.empty())
    return std::nullopt;
  return text;
}

AppSequence ReadAppSequence(const Envelope &envelope) {
  AppSequence sequence;
  if (const xmlNode *block = FindHeaderByName(envelope, "AppSequence")) {
    sequence.instanceId = ParseUnsigned(Attribute(block, "InstanceId"));
    sequence.sequenceId = Attribute(block, "SequenceId").value_or("");
    sequence.messageNumber = ParseUnsigned(Attribute(block, "MessageNumber"));
  }
  return sequence;
}

// The types of a Types element. A prefix its sender forgot to declare is read as the usual one (dn:,
// tds:), as cameras in the field do; any other undeclared prefix refuses the message.
std::optional<std::vector<QualifiedName>> ReadTypes(const xmlNode *node, std::string &error) {
  std::vector<QualifiedName> types;
  // No Types element is not an error but an empty list, which in a probe means any type.
  if (!node)
    return types;
  const auto entries = SplitList(Text(node));
  if (!entries) {
    error = "too many types";
    return std::nullopt;
  }
  for (const auto &entry : *entries) {
    if (auto name = ResolveQName(node, entry)) {
      types.push_back(std::move(*name));
      continue;
    }
    const auto colon = entry.find(':');
    const auto known = std::find_if(std::begin(kKnownNamespaces), std::end(kKnownNamespaces), [&](auto &ns) {
      return colon != std::string::npos && ns.prefix == std::string_view(entry).substr(0, colon);
    });
    // An entry without a colon never equals a known prefix, so the search ends at the end and the
    // second test is not reached. That test refuses a prefix with no name after it, such as
    // "tds:".
    if (known == std::end(kKnownNamespaces) || colon + 1 == entry.size()) {
      error = "the type \"" + entry + "\" has an undeclared prefix";
      return std::nullopt;
    }
    // For "tds:Device" the colon is at 3, and the name from position 4 on is stored under the URI
    // of the known prefix.
    types.push_back({std::string(known->uri), entry.substr(colon + 1)});
  }
  return types;
}

// A missing element gives an empty list; nullopt means only that the list went past its bound, and
// error is set only then.
std::optional<std::vector<std::string>> ReadList(const xmlNode *parent, std::string_view localName,
                                                 std::string &error) {
  const xmlNode *node = FindChild(parent, localName);
  if (!node)
    return std::vector<std::string>{};
  auto entries = SplitList(Text(node));
  if (!entries)
    error = "too many entries in " + std::string(localName);
  return entries;
}

// The service described by node's children; nullopt without an endpoint reference.
std::optional<TargetService> ReadService(const xmlNode *node, std::string &error) {
  TargetService service;
  const xmlNode *reference = FindChild(node, "EndpointReference");
  // A missing reference, a missing Address and an empty one all end up as the empty string, so one
  // test covers the three.
  service.endpointReference = reference ? ChildText(reference, "Address").value_or("") : "";
  if (service.endpointReference.empty()) {
    error = "no endpoint reference";
    return std::nullopt;
  }
  auto types = ReadTypes(FindChild(node, "Types"), error);
  auto scopes = ReadList(node, "Scopes", error);
  auto xaddrs = ReadList(node, "XAddrs", error);
  // All three lists are read before this test, and each reader sets error only when it fails, so
  // with several failures the last reason stands.
  if (!types || !scopes || !xaddrs)
    return std::nullopt;
  service.types = std::move(*types);
  service.scopes = std::move(*scopes);
  service.xaddrs = std::move(*xaddrs);
  service.metadataVersion = ParseUnsigned(ChildText(node, "MetadataVersion"));
  return service;
}

} // namespace

QualifiedName DeviceType() {
  return {std::string(kDevice.uri), "Device"};
}

QualifiedName NetworkVideoTransmitterType() {
  return {std::string(kNetwork.uri), "NetworkVideoTransmitter"};
}

// A probe carries no AppSequence, unlike the other three messages. With neither types nor scopes
// its body element stays empty, and such a probe matches every service.
std::string WriteProbe(const Probe &probe) {
  EnvelopeBuilder builder;
  AddAddressing(builder, kProbeAction, probe.messageId, kDiscoveryTo);
  xmlNode *body = builder.AddBody(kDiscovery, "Probe");
  if (!probe.types.empty()) {
    const std::string types = TypeList(builder, probe.types);
    builder.AddChild(body, kDiscovery, "Types", types);
  }
  // MatchBy is an attribute of Scopes, so a rule without any scopes still needs the element to
  // carry it.
  if (!probe.scopes.empty() || !probe.matchBy.empty()) {
    xmlNode *scopes = builder.AddChild(body, kDiscovery, "Scopes", JoinList(probe.scopes));
    if (!probe.matchBy.empty())
      builder.SetAttribute(scopes, "MatchBy", probe.matchBy);
  }
  return builder.Serialize();
}

std::string WriteProbeMatches(const ProbeMatches &matches) {
  EnvelopeBuilder builder;
  AddAddressing(builder, kProbeMatchesAction, matches.messageId, kAnonymousAddress, matches.relatesTo);
  AddAppSequence(builder, matches.sequence);
  xmlNode *body = builder.AddBody(kDiscovery, "ProbeMatches");
  // Each service gets its own ProbeMatch, whereas Hello and Bye put the service straight into the
  // body element. ReadService handles both, as it only looks at the children of the node it is
  // given.
  for (const auto &match : matches.matches)
    AddService(builder, builder.AddChild(body, kDiscovery, "ProbeMatch"), match, true);
  return builder.Serialize();
}

std::string WriteHello(const Hello &hello) {
  EnvelopeBuilder builder;
  AddAddressing(builder, kHelloAction, hello.messageId, kDiscoveryTo);
  AddAppSequence(builder, hello.sequence);
  AddService(builder, builder.AddBody(kDiscovery, "Hello"), hello.service, true);
  return builder.Serialize();
}

std::string WriteBye(const Bye &bye) {
  EnvelopeBuilder builder;
  AddAddressing(builder, kByeAction, bye.messageId, kDiscoveryTo);
  AddAppSequence(builder, bye.sequence);
  // A version of 0 is left out of a Bye, and ReadService reads a missing version as 0, so the
  // value survives the trip.
  AddService(builder, builder.AddBody(kDiscovery, "Bye"), bye.service, bye.service.metadataVersion != 0);
  return builder.Serialize();
}

std::optional<DiscoveryMessage> ParseDiscoveryMessage(std::string_view bytes, std::string &error) {
  auto envelope = Envelope::Parse(bytes, error, kMaxDiscoveryMessageSize);
  if (!envelope)
    return std::nullopt;
  // The node belongs to the envelope's document, so envelope must live until everything needed has
  // been copied into the result.
  const xmlNode *body = envelope->BodyElement();
  const auto messageId = HeaderText(*envelope, "MessageID");
  // Checked before the kind of message is known, so no message gets through without an id.
  if (!messageId) {
    error = "no MessageID";
    return std::nullopt;
  }
  // The message element must be in the discovery namespace, while headers and children are
  // accepted by local name alone.
  if (IsElement(body, kDiscovery.uri, "Probe")) {
    Probe probe;
    probe.messageId = *messageId;
    auto types = ReadTypes(FindChild(body, "Types"), error);
    auto scopes = ReadList(body, "Scopes", error);
    if (!types || !scopes)
      return std::nullopt;
    probe.types = std::move(*types);
    probe.scopes = std::move(*scopes);
    // ReadList returns only the entries, so the element is looked up again for its attribute. An
    // absent MatchBy becomes empty, which ScopeMatches takes as the default rule.
    if (const xmlNode *scopesNode = FindChild(body, "Scopes"))
      probe.matchBy = Attribute(scopesNode, "MatchBy").value_or("");
    return probe;
  }
  if (IsElement(body, kDiscovery.uri, "ProbeMatches")) {
    ProbeMatches matches;
    matches.messageId = *messageId;
    matches.relatesTo = HeaderText(*envelope, "RelatesTo").value_or("");
    matches.sequence = ReadAppSequence(*envelope);
    const auto children = FindChildren(body, "ProbeMatch");
    // Counted before any service is read, so an oversized answer costs no further parsing.
    if (children.size() > kMaxProbeMatches) {
      error = "too many ProbeMatch elements";
      return std::nullopt;
    }
    for (const xmlNode *child : children) {
      auto service = ReadService(child, error);
      // One bad ProbeMatch refuses the whole message; the matches already read are dropped.
      if (!service)
        return std::nullopt;
      matches.matches.push_back(std::move(*service));
    }
    return matches;
  }
  const bool hello = IsElement(body, kDiscovery.uri, "Hello");
  if (hello || IsElement(body, kDiscovery.uri, "Bye")) {
    auto service = ReadService(body, error);
    if (!service)
      return std::nullopt;
    if (hello)
      return Hello{*messageId, ReadAppSequence(*envelope), std::move(*service)};
    return Bye{*messageId, ReadAppSequence(*envelope), std::move(*service)};
  }
  error = "no WS-Discovery message in the body";
  return std::nullopt;
}

// By the default rule the probed scope must be a prefix in whole segments: /location matches
// /location/hall but not /locations, and /location/hall does not match /location. Nullopt means
// the rule is unknown, which is different from no match.
std::optional<bool> ScopeMatches(std::string_view probed, std::string_view scope, std::string_view rule) {
  if (rule == kMatchByStrcmp0)
    return probed == scope;
  if (!rule.empty() && rule != kMatchByRfc3986)
    return std::nullopt;
  const auto probedParts = SplitScope(probed);
  const auto scopeParts = SplitScope(scope);
  // Scopes without "://", such as a urn:, have no segments to compare and match only when they are
  // identical.
  if (!probedParts || !scopeParts)
    return probed == scope;
  if (!EqualIgnoringCase(probedParts->scheme, scopeParts->scheme) ||
      !EqualIgnoringCase(probedParts->authority, scopeParts->authority) ||
      probedParts->segments.size() > scopeParts->segments.size())
    return false;
  for (std::size_t i = 0; i < probedParts->segments.size(); ++i) {
    // Dot segments have no meaning in a scope and match nothing.
    const auto segment = probedParts->segments[i];
    // Decoding happens after the split, so an escaped slash stays within its segment: a%2Fb is one
    // segment and does not match a/b, which is two. Case counts here, unlike in the scheme and
    // authority.
    if (segment == "." || segment == ".." || PercentDecode(segment) != PercentDecode(scopeParts->segments[i]))
      return false;
  }
  return true;
}

std::optional<bool> Matches(const Probe &probe, const TargetService &service) {
  // Called only to learn whether the rule is known. Without this the value_or(false) below would
  // turn an unknown rule into an ordinary mismatch. A probe without scopes never uses its rule, so
  // the rule is not tested.
  if (!probe.scopes.empty() && !ScopeMatches("", "", probe.matchBy))
    return std::nullopt;
  // Every probed type must be among the service's own, compared by URI and name, so the prefixes
  // used in the messages do not matter.
  for (const auto &type : probe.types)
    if (std::find(service.types.begin(), service.types.end(), type) == service.types.end())
      return false;
  // Each probed scope needs at least one matching scope of the service, and different ones may
  // satisfy different probed scopes.
  for (const auto &probed : probe.scopes)
    if (std::none_of(service.scopes.begin(), service.scopes.end(), [&](const std::string &scope) {
          return ScopeMatches(probed, scope, probe.matchBy).value_or(false);
        }))
      return false;
  return true;
}

// The value becomes a single segment because its slashes are escaped too: "Floor 1/A" is written
// as Floor%201%2FA, and OnvifScopeValue gives back the original. The category is added unescaped,
// so it must already be fit for a URI.
std::string OnvifScope(std::string_view category, std::string_view value) {
  std::string scope(kOnvifScopePrefix);
  scope += category;
  scope += '/';
  for (const char c : value) {
    // As a signed char a byte above 0x7F would be negative and print as more than two hex digits.
    // UTF-8 text is escaped byte by byte.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      scope += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      scope += escaped;
    }
  }
  return scope;
}

std::optional<std::string> OnvifScopeValue(const std::vector<std::string> &scopes,
                                           std::string_view category) {
  for (const auto &scope : scopes) {
    const auto parts = SplitScope(scope);
    // Scopes of another form or category are skipped; the first that fits decides, and later ones
    // of the same category are ignored.
    if (!parts || parts->segments.empty() || !EqualIgnoringCase(parts->scheme, "onvif") ||
        !EqualIgnoringCase(parts->authority, "www.onvif.org") ||
        !EqualIgnoringCase(parts->segments.front(), category))
      continue;
    std::string value;
    // Segments after the category are joined again, so name/a/b gives "a/b". A scope that ends at
    // its category gives an empty value, not nullopt.
    for (std::size_t i = 1; i < parts->segments.size(); ++i) {
      if (i > 1)
        value += '/';
      value += PercentDecode(parts->segments[i]);
    }
    return value;
  }
  return std::nullopt;
}

// Keeps only scheme, host and port; the path is dropped. The authority cam:8080 gives host cam and
// port 8080, and without a port the scheme's default applies.
std::optional<XAddr> ParseXAddr(std::string_view xaddr) {
  XAddr service;
  if (xaddr.starts_with("https://")) {
    service.https = true;
    xaddr.remove_prefix(8);
  } else if (xaddr.starts_with("http://")) {
    xaddr.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  auto authority = xaddr.substr(0, std::min(xaddr.find('/'), xaddr.size()));
  service.port = service.https ? 443 : 80;
  if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    const auto digits = authority.substr(colon + 1);
    unsigned port = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The whole rest must be a number from 1 to 65535, so "80x" and an empty port are refused.
    // Parsing into unsigned lets 65536 be seen as too large before the value is narrowed to 16
    // bits.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || port == 0 || port > 65535)
      return std::nullopt;
    service.port = static_cast<std::uint16_t>(port);
    authority = authority.substr(0, colon);
  }
  service.host = authority;
  return service;
}

// Returns an empty string when the random generator fails, so callers must test for that before
// using it as a message id.
std::string NewUuidUrn() {
  std::array<unsigned char, 16> random{};
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
    return {};
  random[6] = static_cast<unsigned char>((random[6] & 0x0f) | 0x40); // version 4
  random[8] = static_cast<unsigned char>((random[8] & 0x3f) | 0x80); // the RFC's variant
  // 9 characters of "urn:uuid:", 36 of the UUID and the NUL make exactly 46.
  char text[46];
  std::snprintf(text, sizeof text,
                "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", random[0],
                random[1], random[2], random[3], random[4], random[5], random[6], random[7], random[8],
                random[9], random[10], random[11], random[12], random[13], random[14], random[15]);
  return text;
}

// Only the id and the type are set; the probe names no scopes, so every transmitter matches
// wherever it says it is.
std::optional<Probe> NewTransmitterProbe() {
  Probe probe;
  probe.messageId = NewUuidUrn();
  if (probe.messageId.empty())
    return std::nullopt;
  probe.types = {NetworkVideoTransmitterType()};
  return probe;
}

} // namespace sdk::onvif
