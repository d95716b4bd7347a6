/*
 * Builds and reads SOAP 1.2 messages as libxml2 trees. EnvelopeBuilder starts with an Envelope and
 * its Body, hangs elements under them, declares their namespaces on the root and at the end writes
 * the tree out as UTF-8. Envelope::Parse goes the other way: it checks size, form and structure,
 * then keeps the document along with pointers into it for the header and the first body element.
 * The free functions read single nodes and accept null in most places, so lookups can be chained.
 * WriteFault and ParseFault sit on top of both halves and share one table of fault codes.
 */
#include "sdk/onvif/soap_envelope.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <array>

namespace sdk::onvif {

namespace {

const xmlChar *X(const char *text) {
  return reinterpret_cast<const xmlChar *>(text);
}

// Null becomes an empty view. The view borrows libxml2's memory, so it has to be copied before
// that memory is freed.
std::string_view View(const xmlChar *text) {
  return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

// libxml2 wants its parser set up once before threads use it. Both libraries carry this code and share a
// process in the program, each with flags of its own, so no flag of theirs can order their set-ups against
// each other's threads: it runs as each library (or program) loads, before it starts a thread, and the
// dynamic loader loads one at a time.
[[maybe_unused]] const bool kParserSetUp = (xmlInitParser(), true);

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Strips only XML's four white space characters, whatever the locale; a text of nothing else comes
// out empty.
std::string Trim(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// The search starts at node itself, so a loop steps on by passing n->next. Text, comments and
// processing instructions between elements are skipped.
const xmlNode *FirstElement(const xmlNode *node) {
  for (; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE)
      return node;
  return nullptr;
}

// Read in both directions: WriteFault looks up the name by code, ParseFault the code by name.
constexpr std::array<std::pair<FaultCode, std::string_view>, 5> kFaultCodes{{
    {FaultCode::kSender, "Sender"},
    {FaultCode::kReceiver, "Receiver"},
    {FaultCode::kVersionMismatch, "VersionMismatch"},
    {FaultCode::kMustUnderstand, "MustUnderstand"},
    {FaultCode::kDataEncodingUnknown, "DataEncodingUnknown"},
}};

// The usual prefix of uri, or fallbackPrefix for a namespace we don't know.
Namespace KnownOr(std::string_view uri, std::string_view fallbackPrefix) {
  for (const auto &known : kKnownNamespaces)
    if (known.uri == uri)
      return known;
  // The result borrows both arguments, so they must outlive its use.
  return {fallbackPrefix, uri};
}

} // namespace

// The envelope has to be the root before the first Declare, which searches from it and adds to it.
// The second Declare then finds the namespace that the first one made.
EnvelopeBuilder::EnvelopeBuilder() {
  document_.reset(xmlNewDoc(X("1.0")));
  envelope_ = xmlNewDocNode(document_.get(), nullptr, X("Envelope"), nullptr);
  xmlDocSetRootElement(document_.get(), envelope_);
  xmlSetNs(envelope_, Declare(kSoapEnvelope));
  body_ = xmlNewChild(envelope_, Declare(kSoapEnvelope), X("Body"), nullptr);
}

// Each URI is declared once, on the root, where every element below can use it. If the URI is
// there already, the existing declaration is returned and ns.prefix is ignored, so the prefix in
// use may differ from the one asked for.
xmlNs *EnvelopeBuilder::Declare(const Namespace &ns) {
  const std::string uri(ns.uri);
  if (xmlNs *found = xmlSearchNsByHref(document_.get(), envelope_, X(uri.c_str())))
    return found;
  // The temporary strings live until the call returns, and libxml2 keeps copies of its own.
  return xmlNewNs(envelope_, X(uri.c_str()), X(std::string(ns.prefix).c_str()));
}

// The Header element is made by the first call, so a message without header blocks has no Header
// at all.
xmlNode *EnvelopeBuilder::AddHeader(const Namespace &ns, std::string_view localName) {
  if (!header_) {
    // The Header comes before the Body.
    header_ = xmlNewDocNode(document_.get(), Declare(kSoapEnvelope), X("Header"), nullptr);
    xmlAddPrevSibling(body_, header_);
  }
  return AddChild(header_, ns, localName);
}

xmlNode *EnvelopeBuilder::AddBody(const Namespace &ns, std::string_view localName) {
  return AddChild(body_, ns, localName);
}

// The new node belongs to the document, not to the caller. Without text the element is left empty,
// ready for children of its own.
xmlNode *EnvelopeBuilder::AddChild(xmlNode *parent, const Namespace &ns, std::string_view localName,
                                   std::optional<std::string_view> text) {
  xmlNode *child = xmlNewChild(parent, Declare(ns), X(std::string(localName).c_str()), nullptr);
  if (text)
    // As a text node, so that &, < and > are escaped when written.
    xmlAddChild(child, xmlNewDocTextLen(document_.get(), reinterpret_cast<const xmlChar *>(text->data()),
                                        static_cast<int>(text->size())));
  return child;
}

void EnvelopeBuilder::SetAttribute(xmlNode *node, std::string_view name, std::string_view value) {
  xmlSetProp(node, X(std::string(name).c_str()), X(std::string(value).c_str()));
}

void EnvelopeBuilder::SetAttribute(xmlNode *node, const Namespace &ns, std::string_view name,
                                   std::string_view value) {
  // The xml: prefix is predeclared and must never be declared again.
  xmlNs *declared = ns.prefix == "xml" ? xmlSearchNs(document_.get(), node, X("xml")) : Declare(ns);
  xmlSetNsProp(node, declared, X(std::string(name).c_str()), X(std::string(value).c_str()));
}

// A QName inside text is plain characters to libxml2, which would not notice an undeclared prefix;
// going through Declare makes sure it is bound. The prefix is read back from the declaration, so
// it is the one really in use: kError with "NotAuthorized" gives "ter:NotAuthorized".
std::string EnvelopeBuilder::QName(const Namespace &ns, std::string_view localName) {
  return std::string(View(Declare(ns)->prefix)) + ":" + std::string(localName);
}

std::string EnvelopeBuilder::Serialize() const {
  xmlChar *text = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(document_.get(), &text, &size, "UTF-8");
  // Copied first, because the buffer is libxml2's and is released by xmlFree.
  std::string out(reinterpret_cast<const char *>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  return out;
}

// Gives nullopt with error set for each refusal; on success error is left as it was.
std::optional<Envelope> Envelope::Parse(std::string_view bytes, std::string &error, std::size_t maxSize) {
  if (bytes.size() > maxSize) {
    error = "the message is larger than " + std::to_string(maxSize) + " bytes";
    return std::nullopt;
  }
  // A SOAP message carries no document type declaration. Refusing one before parsing keeps libxml2 from
  // building its entities at all; the check after parsing catches what this plain scan can't.
  if (bytes.find("<!DOCTYPE") != std::string_view::npos) {
    error = "the message has a document type declaration";
    return std::nullopt;
  }
  // No network, no DTD loading, no entity substitution, no output on stderr; XML_PARSE_HUGE stays off so
  // that libxml2's own depth and size limits hold.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  XmlDocument document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
  if (!document) {
    error = "the message is not well-formed XML";
    return std::nullopt;
  }
  // A message in UTF-16, for instance, has a zero byte beside each ASCII letter, so the byte scan
  // above misses its declaration while the parser recognises it.
  if (document->intSubset || document->extSubset) {
    error = "the message has a document type declaration";
    return std::nullopt;
  }
  const xmlNode *root = xmlDocGetRootElement(document.get());
  if (!IsElement(root, kSoapEnvelope.uri, "Envelope")) {
    error = "the message is not a SOAP 1.2 envelope";
    return std::nullopt;
  }
  Envelope envelope;
  const xmlNode *first = FirstElement(root->children);
  if (IsElement(first, kSoapEnvelope.uri, "Header")) {
    envelope.header_ = first;
    // If nothing follows the Header, first becomes null; IsElement then fails and the test below
    // ends before it reads first->next.
    first = FirstElement(first->next);
  }
  // SOAP 1.2 allows nothing but an optional Header and then the Body.
  if (!IsElement(first, kSoapEnvelope.uri, "Body") || FirstElement(first->next)) {
    error = "the envelope has no body, or more than a header and a body";
    return std::nullopt;
  }
  // Null for an empty Body, which BodyIs and ParseFault take as no match. Further elements in the
  // Body are not looked at.
  envelope.bodyElement_ = FirstElement(first->children);
  // Moving the owner does not move the nodes, so header_ and bodyElement_ stay valid.
  envelope.document_ = std::move(document);
  return envelope;
}

// Blocks come in document order and point into the envelope's document, so they must not be used
// after it is gone.
std::vector<const xmlNode *> Envelope::HeaderBlocks() const {
  std::vector<const xmlNode *> out;
  if (header_)
    for (const xmlNode *n = FirstElement(header_->children); n; n = FirstElement(n->next))
      out.push_back(n);
  return out;
}

const xmlNode *Envelope::FindHeader(std::string_view uri, std::string_view localName) const {
  for (const xmlNode *block : HeaderBlocks())
    if (IsElement(block, uri, localName))
      return block;
  return nullptr;
}

bool Envelope::BodyIs(std::string_view uri, std::string_view localName) const {
  return IsElement(bodyElement_, uri, localName);
}

// An element in no namespace never matches, and neither does null, so callers can pass a lookup's
// result unchecked.
bool IsElement(const xmlNode *node, std::string_view uri, std::string_view localName) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && View(node->ns->href) == uri &&
         View(node->name) == localName;
}

// Compares the local name only, in whatever namespace, and looks at direct children only. A null
// parent gives null, which lets calls be nested.
const xmlNode *FindChild(const xmlNode *parent, std::string_view localName) {
  if (!parent)
    return nullptr;
  for (const xmlNode *n = FirstElement(parent->children); n; n = FirstElement(n->next))
    if (View(n->name) == localName)
      return n;
  return nullptr;
}

std::vector<const xmlNode *> FindChildren(const xmlNode *parent, std::string_view localName) {
  std::vector<const xmlNode *> out;
  if (parent)
    for (const xmlNode *n = FirstElement(parent->children); n; n = FirstElement(n->next))
      if (View(n->name) == localName)
        out.push_back(n);
  return out;
}

// Joins the text of the node and all its descendants, then trims it. A missing node and an empty
// one both give an empty string; ChildText tells them apart.
std::string Text(const xmlNode *node) {
  if (!node)
    return {};
  xmlChar *content = xmlNodeGetContent(node);
  std::string out = Trim(View(content));
  xmlFree(content);
  return out;
}

std::optional<std::string> ChildText(const xmlNode *parent, std::string_view localName) {
  const xmlNode *child = FindChild(parent, localName);
  if (!child)
    return std::nullopt;
  return Text(child);
}

// Finds only attributes in no namespace: asking for "Id" does not find wsu:Id. Unlike Text, the
// value is not trimmed.
std::optional<std::string> Attribute(const xmlNode *node, std::string_view name) {
  if (!node || node->type != XML_ELEMENT_NODE)
    return std::nullopt;
  xmlChar *value = xmlGetNoNsProp(node, X(std::string(name).c_str()));
  if (!value)
    return std::nullopt;
  std::string out(View(value));
  xmlFree(value);
  return out;
}

// Turns "ter:NotAuthorized" into the URI bound to ter at node and the local name NotAuthorized.
// Without a prefix the default namespace in scope applies, and an unbound prefix gives nullopt.
// Here node must not be null.
std::optional<QualifiedName> ResolveQName(const xmlNode *node, std::string_view text) {
  const std::string trimmed = Trim(text);
  const auto colon = trimmed.find(':');
  const std::string prefix = colon == std::string::npos ? "" : trimmed.substr(0, colon);
  const std::string local = colon == std::string::npos ? trimmed : trimmed.substr(colon + 1);
  // Refuses "ter:", whose local part is empty, and "a:b:c", whose local part would be "b:c".
  if (local.empty() || local.find(':') != std::string::npos)
    return std::nullopt;
  // xmlSearchNs takes a const-free node but only reads it.
  xmlNs *ns =
      xmlSearchNs(node->doc, const_cast<xmlNode *>(node), prefix.empty() ? nullptr : X(prefix.c_str()));
  if (!ns)
    return std::nullopt;
  return QualifiedName{std::string(View(ns->href)), local};
}

QualifiedName ErrorSubcode(std::string_view name) {
  return {std::string(kError.uri), std::string(name)};
}

std::string WriteFault(const Fault &fault) {
  EnvelopeBuilder builder;
  xmlNode *faultNode = builder.AddBody(kSoapEnvelope, "Fault");
  xmlNode *code = builder.AddChild(faultNode, kSoapEnvelope, "Code");
  // Stays in force if fault.code is not in the table.
  std::string_view codeName = "Sender";
  for (const auto &[value, name] : kFaultCodes)
    if (value == fault.code)
      codeName = name;
  builder.AddChild(code, kSoapEnvelope, "Value", builder.QName(kSoapEnvelope, codeName));
  xmlNode *parent = code;
  int unknown = 0;
  for (const auto &subcode : fault.subcodes) {
    xmlNode *node = builder.AddChild(parent, kSoapEnvelope, "Subcode");
    // Counts every subcode, known or not, so two unknown namespaces never compete for one prefix:
    // a subcode in kError followed by one in "urn:x" gets ter and then ns2.
    const std::string fallback = "ns" + std::to_string(++unknown);
    builder.AddChild(node, kSoapEnvelope, "Value",
                     builder.QName(KnownOr(subcode.uri, fallback), subcode.localName));
    // The next subcode goes inside this one, as SOAP 1.2 nests them from general to specific.
    parent = node;
  }
  xmlNode *reason = builder.AddChild(faultNode, kSoapEnvelope, "Reason");
  xmlNode *text = builder.AddChild(reason, kSoapEnvelope, "Text", fault.reason);
  builder.SetAttribute(text, {"xml", "http://www.w3.org/XML/1998/namespace"}, "lang", "en");
  return builder.Serialize();
}

// Gives nullopt if the body is not a fault or one of the codes it reads cannot be resolved; a
// missing Reason only leaves the reason empty.
std::optional<Fault> ParseFault(const Envelope &envelope) {
  const xmlNode *node = envelope.BodyElement();
  if (!IsElement(node, kSoapEnvelope.uri, "Fault"))
    return std::nullopt;
  const xmlNode *code = FindChild(node, "Code");
  const xmlNode *value = FindChild(code, "Value");
  if (!value)
    return std::nullopt;
  // Resolved at the Value element itself, so the sender may bind any prefix to the SOAP namespace.
  const auto codeName = ResolveQName(value, Text(value));
  if (!codeName || codeName->uri != kSoapEnvelope.uri)
    return std::nullopt;
  Fault fault;
  bool known = false;
  for (const auto &[faultCode, name] : kFaultCodes)
    if (name == codeName->localName) {
      fault.code = faultCode;
      known = true;
    }
  if (!known)
    return std::nullopt;
  // Subcodes nest; a hostile fault could nest them deeply, so only the first few are read.
  constexpr int kMaxSubcodes = 8;
  // Each step goes one level down. With ten nested subcodes the first eight are kept and the fault
  // still counts as read.
  for (const xmlNode *sub = FindChild(code, "Subcode"); sub && fault.subcodes.size() < kMaxSubcodes;
       sub = FindChild(sub, "Subcode")) {
    const xmlNode *subValue = FindChild(sub, "Value");
    auto name = subValue ? ResolveQName(subValue, Text(subValue)) : std::nullopt;
    if (!name)
      return std::nullopt;
    fault.subcodes.push_back(std::move(*name));
  }
  // The first Text of the Reason, whatever its language: a person reads it.
  fault.reason = Text(FindChild(FindChild(node, "Reason"), "Text"));
  return fault;
}

} // namespace sdk::onvif
