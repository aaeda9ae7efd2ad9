/*
 * Turns XML files into a property tree and the tree back into XML. load() goes through loadFile()
 * to readDocument(), which parses the whole text first and then adds what readItem() builds, so
 * later files replace earlier children of the same name. save() goes through stageSave(), which
 * prints the tree made by writeXml() and scrambles it if the mode asks, and then commits the
 * staged file. The setters for nodes, white space, comments and archive mode steer these steps, so
 * they must be set before loading or saving.
 */
#include "engine/frame/data/PropertyStore.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/files/Scramble.h"
#include "platform/system/AtomicFile.h"
#include "platform/xml/XmlText.h"

#include <tinyxml.h>

namespace Vantor {
namespace {

bool isValueWord(const std::string& type)
{
    return type == "Integer" || type == "Double" || type == "Float" || type == "Boolean" || type == "String";
}

// Looks at direct children only and passes over comments and elements, so text after a child
// element is found as well.
const TiXmlText* firstText(const TiXmlElement& element)
{
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling())
        if (const TiXmlText* text = child->ToText())
            return text;
    return nullptr;
}

// The element's first text content, else its "value" attribute.
std::string scalarText(const TiXmlElement& element)
{
    // Text wins over the attribute: an Integer element with value="5" and no text reads as "5",
    // but with the text 7 it reads as "7".
    if (const TiXmlText* text = firstText(element))
        return text->ValueStr();
    const char* value = element.Attribute("value");
    return value ? value : "";
}

} // namespace

// The root has no name, so writeId() gives it no "id". With an empty file name the list stays
// empty, and load() returns true without reading anything.
PropertyStore::PropertyStore(const std::string& fileName) : PropertyNode("", "root"), m_fileName(fileName)
{
    if (!fileName.empty())
        m_files.push_back(fileName);
}

bool PropertyStore::load()
{
    bool all = true;
    // loadFile() stands left of the && so that it runs even after an earlier file failed; the
    // other way round the rest would be skipped.
    for (const std::string& file : m_files)
        all = loadFile(file) && all;
    return all;
}

bool PropertyStore::loadFile(const std::string& path)
{
    if (!isSafeDataPath(path))
        return false;
    std::string normalized = normalizePath(path);
    int mode = effectiveArchiveMode(m_archiveMode);
    MemoryBuffer_t buffer;
    if (mode != 0) {
        // The qualifier is needed because the member loadFile() hides the free function of the
        // same name.
        if (!Vantor::loadFile(normalized, buffer, mode)) {
            log("The %s file '%s' wasn't found.\n", (mode & ModeScrambled) ? "ENCRYPTED" : "ZIP", normalized.c_str());
            return false;
        }
    } else {
        // Tested apart from the read so that a missing file, which counts as loaded, is told from
        // one that exists but cannot be read, which fails.
        if (!fileExists(normalized)) {
            logWithContext("", "The file '" + normalized + "' could not be found.");
            logWithContext("", "\n");
            return true;
        }
        if (!Vantor::loadFile(normalized, buffer, 0)) {
            log("The file '%s' could not be read.\n", normalized.c_str());
            return false;
        }
    }
    return readDocument(std::string(buffer.data.begin(), buffer.data.end()), normalized);
}

bool PropertyStore::parseBuffer(const std::string& bytes) { return readDocument(bytes, "(memory)"); }

bool PropertyStore::canLoad(const std::string& path) const
{
    if (!isSafeDataPath(path))
        return false;
    std::string normalized = normalizePath(path);
    int mode = effectiveArchiveMode(m_archiveMode);
    // Without the zip bit the file must exist under its stored name. A missing file therefore
    // gives false here even in the plain mode, where loadFile() returns true.
    if (!(mode & ModeZip) && !fileExists(getStoredFileName(normalized, mode)))
        return false;
    MemoryBuffer_t buffer;
    return Vantor::loadFile(normalized, buffer, mode)
        && isValidXml(std::string(buffer.data.begin(), buffer.data.end()));
}

bool PropertyStore::isValidXml(const std::string& bytes)
{
    TiXmlDocument document;
    std::string error;
    return platform::parseXmlText(bytes, true, document, error);
}

bool PropertyStore::readDocument(const std::string& bytes, const std::string& origin)
{
    TiXmlDocument document;
    std::string error;
    if (!platform::parseXmlText(bytes, m_condenseWhiteSpace, document, error)) {
        log("The property file '%s' is damaged: %s\n", origin.c_str(), error.c_str());
        return false;
    }
    VtVector<PropertyPtr> items;
    // Only the children of the top elements are read; the name and attributes of a top element are
    // dropped. Several top elements merge into this one store.
    for (const TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement())
        for (const TiXmlNode* child = top->FirstChild(); child; child = child->NextSibling())
            items.push_back(readItem(*child));
    addAll(items);
    return true;
}

// Null stands for XML that makes no item, such as loose text or a comment that is not kept.
// Callers pass it on untested, since PropertyVector::add() and addAll() skip null.
PropertyPtr PropertyStore::readItem(const TiXmlNode& xml) const
{
    if (const TiXmlComment* comment = xml.ToComment())
        return m_keepComments ? PropertyValue::comment(comment->ValueStr()) : nullptr;
    const TiXmlElement* element = xml.ToElement();
    if (!element)
        return nullptr;
    const std::string& type = element->ValueStr();
    const char* idAttribute = element->Attribute("id");
    std::string id = idAttribute ? idAttribute : "";

    if (type == "Vector") {
        auto vector = std::make_shared<PropertyVector>(id);
        for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
            vector->add(readItem(*child));
        return vector;
    }
    if (isValueWord(type))
        return PropertyValue::typed(id, type, scalarText(*element));

    const TiXmlNode* first = element->FirstChild();
    // With the switch off, an element "speed" holding the text 5 becomes an untyped value named
    // "speed": here the element name is the item's name, not its type.
    if (!m_otherElementsAsNodes && (!first || first->ToText()))
        return PropertyValue::typed(type, "", scalarText(*element));

    // Later parts replace earlier ones of the same name.
    VtVector<PropertyPtr> parts;
    // Attributes go in first, then the text as "value", then the child elements. A node with the
    // attribute speed="5" and an Integer child with the id "speed" and text 7 ends up with 7.
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        if (attribute->NameTStr() != "id")
            parts.push_back(PropertyValue::typed(attribute->NameTStr(), "", attribute->ValueStr()));
    if (m_otherElementsAsNodes)
        if (const TiXmlText* text = firstText(*element))
            parts.push_back(PropertyValue::typed("value", "String", text->ValueStr()));
    for (const TiXmlNode* child = first; child; child = child->NextSibling())
        parts.push_back(readItem(*child));
    auto node = std::make_shared<PropertyNode>(id, type);
    node->addAll(parts);
    return node;
}

bool PropertyStore::save() const
{
    std::unique_ptr<platform::AtomicFile> file = stageSave();
    return file && file->commit();
}

std::unique_ptr<platform::AtomicFile> PropertyStore::stageSave() const
{
    if (m_fileName.empty()) {
        log("A property store without a file name cannot be saved.\n");
        return nullptr;
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    // The store is itself a node of type "root", so the whole tree becomes one "root" element,
    // which readDocument() unwraps again.
    writeXml(*this, document, false);
    TiXmlPrinter printer;
    document.Accept(&printer);
    std::string bytes = printer.Str();

    int mode = effectiveArchiveMode(m_archiveMode);
    // Scrambling works in place on the finished text, so it has to come after printing and before
    // the write.
    if (mode & ModeScrambled)
        scrambleBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    auto file = std::make_unique<platform::AtomicFile>(getStoredFileName(normalizePath(m_fileName), mode));
    if (!file->write(bytes))
        return nullptr;
    return file;
}

void PropertyStore::writeXml(const AbstractProperty& item, TiXmlNode& parent, bool inNode) const
{
    switch (item.kind()) {
    case PropertyKind::Comment:
        if (m_keepComments) {
            auto comment = new TiXmlComment();
            comment->SetValue(static_cast<const PropertyValue&>(item).text());
            parent.LinkEndChild(comment);
        }
        return;
    case PropertyKind::Value: {
        const auto& value = static_cast<const PropertyValue&>(item);
        TiXmlElement* owner = parent.ToElement();
        // An untyped "speed" of 5 in a node becomes the attribute speed="5". In a vector it has to
        // be an element, is written as "String" and so comes back typed. At document level owner
        // is null and no attribute is possible.
        if (inNode && m_otherElementsAsNodes && value.typeName().empty() && !value.name().empty() && owner) {
            owner->SetAttribute(value.name(), value.text());
            return;
        }
        auto element = new TiXmlElement(value.typeName().empty() ? "String" : value.typeName());
        writeId(value, *element);
        element->LinkEndChild(new TiXmlText(value.text()));
        parent.LinkEndChild(element);
        return;
    }
    case PropertyKind::Vector: {
        auto element = new TiXmlElement("Vector");
        writeId(item, *element);
        // inNode is false so that untyped elements do not turn into attributes, which would lose
        // their place in the list.
        for (const PropertyPtr& child : static_cast<const PropertyVector&>(item).elements())
            writeXml(*child, *element, false);
        parent.LinkEndChild(element);
        return;
    }
    case PropertyKind::Node: {
        // A node made in code without a type is written as a plain "Node".
        auto element = new TiXmlElement(item.typeName().empty() ? "Node" : item.typeName());
        writeId(item, *element);
        for (const PropertyPtr& child : static_cast<const PropertyNode&>(item).order())
            writeXml(*child, *element, true);
        parent.LinkEndChild(element);
        return;
    }
    }
}

void PropertyStore::writeId(const AbstractProperty& item, TiXmlElement& element) const
{
    if (!item.name().empty())
        element.SetAttribute("id", item.name());
}

std::shared_ptr<AbstractProperty> PropertyStore::clone() const
{
    auto copy = std::make_shared<PropertyStore>();
    copy->copySettingsFrom(*this);
    // Unlike PropertyNode::clone(), this leaves out a "setup" of the store itself that
    // applySetup() has hidden; the nodes below still copy their whole order.
    for (const PropertyPtr& child : visibleChildren())
        copy->add(child->clone());
    return copy;
}

void PropertyStore::copyFrom(const std::shared_ptr<AbstractProperty>& other)
{
    PropertyNode::copyFrom(other);
    if (auto store = std::dynamic_pointer_cast<PropertyStore>(other); store && store.get() != this)
        copySettingsFrom(*store);
}

// clone() and copyFrom() both rely on this list, so a new setting has to be added here to reach
// either. The children are copied by the callers.
void PropertyStore::copySettingsFrom(const PropertyStore& other)
{
    m_files = other.m_files;
    m_fileName = other.m_fileName;
    m_archiveMode = other.m_archiveMode;
    m_otherElementsAsNodes = other.m_otherElementsAsNodes;
    m_condenseWhiteSpace = other.m_condenseWhiteSpace;
    m_keepComments = other.m_keepComments;
}

} // namespace Vantor
