#pragma once
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/files/FileArchive.h"

#include "platform/system/AtomicFile.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Vantor {

// The root of a property tree read from and written to XML property files.
// The element name is an item's type, the attribute "id" its name; "Vector"
// and the five value words are lists and values, any other element a node.
class PropertyStore : public PropertyNode {
public:
    explicit PropertyStore(const std::string& fileName = {});

    std::vector<std::string>& files() { return m_files; }
    const std::string& fileName() const { return m_fileName; }
    void setFileName(const std::string& name) { m_fileName = name; }
    int archiveMode() const { return m_archiveMode; }
    void setArchiveMode(int mode) { m_archiveMode = mode; }
    // Elements of other types become nodes even when they hold only text.
    void setOtherElementsAsNodes(bool on) { m_otherElementsAsNodes = on; }
    // Leading and trailing blanks of text dropped, inner runs made one blank.
    void setCondenseWhiteSpace(bool on) { m_condenseWhiteSpace = on; }
    // XML comments read as comment items and written back.
    void setKeepComments(bool on) { m_keepComments = on; }

    // Reads every file of files(), in order, all of them tried; true only when
    // every one loaded. Loading adds to what the store holds.
    bool load();
    // Reads one file by the store's archive mode. In the plain mode a missing
    // file is logged and counts as loaded (empty); in the other modes it fails.
    // A file that does not parse adds nothing and fails.
    bool loadFile(const std::string& path);
    // Parses XML text and reads it into the store; false (and nothing added)
    // when it does not parse.
    bool parseBuffer(const std::string& bytes);
    // Whether the file can be read and parses, without reading it in.
    bool canLoad(const std::string& path) const;
    static bool isValidXml(const std::string& bytes);

    // Writes the tree to fileName (plus ".!" and scrambled when the mode
    // scrambles) by replacing the file atomically; true when it is in place.
    // Stores are always written as loose files, whatever the zip bit says.
    bool save() const;
    // The first half of save: the new content written and flushed beside the
    // file, the old file untouched until the caller commits; null on
    // failure. Files that must change together are staged first and then
    // committed one right after the other.
    std::unique_ptr<platform::AtomicFile> stageSave() const;

    std::shared_ptr<AbstractProperty> clone() const override;
    void copyFrom(const std::shared_ptr<AbstractProperty>& other) override;

    // Appends the XML form of item to parent; inNode is true for the children
    // of a node, whose untyped values become attributes.
    virtual void writeXml(const AbstractProperty& item, TiXmlNode& parent, bool inNode) const;
    virtual void writeId(const AbstractProperty& item, TiXmlElement& element) const;

private:
    bool readDocument(const std::string& bytes, const std::string& origin);
    PropertyPtr readItem(const TiXmlNode& xml) const;
    void copySettingsFrom(const PropertyStore& other);

    std::vector<std::string> m_files;
    std::string m_fileName;
    int m_archiveMode = ModeDefault;
    bool m_otherElementsAsNodes = true;
    bool m_condenseWhiteSpace = true;
    bool m_keepComments = false;
};

using PropertyStorePtr = std::shared_ptr<PropertyStore>;

} // namespace Vantor
