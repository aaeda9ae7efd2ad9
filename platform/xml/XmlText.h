#pragma once
#include <string>

class TiXmlDocument;

namespace platform {

// Parses XML text into the document, refusing what TinyXML cannot take
// safely: a zero byte, elements nested deeper than any data file needs, and
// (by padding) a UTF-8 sequence cut off at the end, which the parser would
// read past. TinyXML keeps its white-space switch in one process-wide flag,
// so the switch is set and the text parsed under one lock for every caller
// on every thread. False with the reason in error; a document without an
// element is refused too.
bool parseXmlText(const std::string& bytes, bool condenseWhiteSpace, TiXmlDocument& document, std::string& error);

} // namespace platform
