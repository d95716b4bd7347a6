// SOAP 1.2 envelopes as ONVIF uses them: one builder for every message we send (device service and
// WS-Discovery alike), one guarded parser for every message we receive, and SOAP faults. Strict in what
// it writes (the schemas' namespaces, one prefix each, declared on the envelope), liberal in what it reads
// (children found by local name whatever namespace a client put them in).
#pragma once

#include "sdk/onvif/namespaces.h"

#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::onvif {

struct XmlDocumentFree {
  void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

// Builds one envelope: header blocks, then the body's elements. Nodes stay owned by the builder.
class EnvelopeBuilder {
public:
  EnvelopeBuilder();

  // A new header block ns:localName, namespace declared on the envelope.
  xmlNode *AddHeader(const Namespace &ns, std::string_view localName);
  // A new element of the body (usually its one request or answer).
  xmlNode *AddBody(const Namespace &ns, std::string_view localName);
  // A child ns:localName of parent, with text when given (escaped as needed).
  xmlNode *AddChild(xmlNode *parent, const Namespace &ns, std::string_view localName,
                    std::optional<std::string_view> text = std::nullopt);
  // An attribute in no namespace (as the schemas' attributes are).
  void SetAttribute(xmlNode *node, std::string_view name, std::string_view value);
  // An attribute in ns (wsu:Id, xml:lang go through their own namespaces).
  void SetAttribute(xmlNode *node, const Namespace &ns, std::string_view name, std::string_view value);
  // The prefix:localName text of a QName value (a fault subcode, a Types list), declaring ns.
  std::string QName(const Namespace &ns, std::string_view localName);

  // The envelope as UTF-8 with an XML declaration.
  std::string Serialize() const;
  xmlDoc *Document() { return document_.get(); }

private:
  xmlNs *Declare(const Namespace &ns);
  XmlDocument document_;
  xmlNode *envelope_;
  xmlNode *header_ = nullptr; // made with the first header block
  xmlNode *body_;
};

// The largest envelope Parse takes by default: far above any request or answer of the device service.
constexpr std::size_t kMaxEnvelopeSize = 64 * 1024;

// A received envelope, parsed without network access, DTD or entity substitution.
class Envelope {
public:
  // The envelope of bytes, or nullopt with a reason: too large, not XML, a DTD, not a SOAP 1.2 envelope,
  // no body.
  static std::optional<Envelope> Parse(std::string_view bytes, std::string &error,
                                       std::size_t maxSize = kMaxEnvelopeSize);

  // Every element child of the Header, in order (none without a Header).
  std::vector<const xmlNode *> HeaderBlocks() const;
  // The first header block uri:localName, or null.
  const xmlNode *FindHeader(std::string_view uri, std::string_view localName) const;
  // The body's first element child, or null for an empty body.
  const xmlNode *BodyElement() const { return bodyElement_; }
  // Whether the body's first element is uri:localName.
  bool BodyIs(std::string_view uri, std::string_view localName) const;

private:
  XmlDocument document_;
  const xmlNode *header_ = nullptr;
  const xmlNode *bodyElement_ = nullptr;
};

// Whether node is an element uri:localName.
bool IsElement(const xmlNode *node, std::string_view uri, std::string_view localName);
// The first element child of parent named localName in any namespace (clients put tt: where tds: belongs),
// or null.
const xmlNode *FindChild(const xmlNode *parent, std::string_view localName);
// Every such child, in order.
std::vector<const xmlNode *> FindChildren(const xmlNode *parent, std::string_view localName);
// The text content of node, with surrounding XML white space trimmed.
std::string Text(const xmlNode *node);
// The trimmed text of parent's child localName (any namespace), or nullopt when there is none.
std::optional<std::string> ChildText(const xmlNode *parent, std::string_view localName);
// The value of node's attribute name in no namespace, or nullopt.
std::optional<std::string> Attribute(const xmlNode *node, std::string_view name);

// A namespace-qualified name, as fault subcodes carry them.
struct QualifiedName {
  std::string uri;
  std::string localName;
  bool operator==(const QualifiedName &) const = default;
};
// A QName value of node's text (prefix:local) resolved against node's namespaces; nullopt when the prefix
// is not declared.
std::optional<QualifiedName> ResolveQName(const xmlNode *node, std::string_view text);

enum class FaultCode { kSender, kReceiver, kVersionMismatch, kMustUnderstand, kDataEncodingUnknown };

struct Fault {
  FaultCode code = FaultCode::kSender;
  std::vector<QualifiedName> subcodes; // outermost first, e.g. ter:InvalidArgVal then ter:NoProfile
  std::string reason;                  // English, for a person
  bool operator==(const Fault &) const = default;
};

// A subcode in the ONVIF error namespace (ter:name).
QualifiedName ErrorSubcode(std::string_view name);
// The whole envelope of fault.
std::string WriteFault(const Fault &fault);
// The fault in envelope's body, or nullopt when the body holds none (or a malformed one).
std::optional<Fault> ParseFault(const Envelope &envelope);

} // namespace sdk::onvif
