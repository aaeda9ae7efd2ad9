/*
 * Turns a written list of engine class names into linked records that can be looked up by name or
 * by C++ type. The constructor feeds the list through define, which is also the way in for records
 * added later. define resolves base names with find, so a class must be defined after its bases.
 * The deques own the records and their base lists, while the two maps and the lists themselves
 * only point at records. Nothing is locked, so filling has to be over before several threads use
 * the table.
 */
#include "games/nookery5/engine/ClassRecordTable.h"

#include <cstdio>
#include <cstdlib>

namespace Vantor {
namespace {

// One class of the list below, still as plain names; the constructor makes a ClassRecord of it.
struct EngineRecord {
    const char* name;
    // The direct bases in the order in which isKindOf will search them; empty for a root such as
    // BaseObject.
    std::initializer_list<const char*> bases;
};

// The engine's classes, each after its bases. "TemplateMessageData" stands
// twice: the boolean and the integer message data are two classes.
const std::initializer_list<EngineRecord> kEngineRecords = {
    {"BaseObject", {}},
    {"Interface", {}},
    {"AbstractProperty", {}},
    {"iHitMask", {}},
    {"iMessageListener", {}},
    {"AnchorPoint", {}},
    {"GameNode", {"BaseObject"}},
    {"ObjectFactory", {"BaseObject"}},
    {"MemoryBuffer_t", {"BaseObject"}},
    {"PolygonF", {"BaseObject"}},
    {"PlayerManager", {"BaseObject"}},
    {"ResourceManager", {"BaseObject"}},
    {"MessageData", {"BaseObject"}},
    {"Message", {"BaseObject"}},
    {"GameSettings", {"BaseObject"}},
    {"Application", {"BaseObject"}},
    {"Blueprint", {"BaseObject"}},
    {"Lua", {"BaseObject"}},
    {"HighScoreEntry", {"BaseObject"}},
    {"HighScoreTable", {"BaseObject"}},
    {"HighScoreManager", {"BaseObject"}},
    {"AbstractPlayer", {"BaseObject"}},
    {"Modifier", {"BaseObject"}},
    {"MessageHandler", {"BaseObject"}},
    {"Image", {"BaseObject"}},
    {"FileArchive", {"BaseObject"}},
    {"iTask", {"BaseObject"}},
    {"ResourceSection", {"BaseObject"}},
    {"GameWindow", {"BaseObject"}},
    {"BasicProperties", {"BaseObject"}},
    {"TaskManager", {"BaseObject"}},
    {"ParticleManager", {"BaseObject"}},
    {"CheatInfo", {"BaseObject"}},
    {"CheatManager", {"BaseObject"}},
    {"ResourceObject", {"BaseObject"}},
    {"FontLayer", {"BaseObject"}},
    {"iImageLoader", {"BaseObject"}},
    {"ParticleLibrary", {"BaseObject"}},
    {"SoundStream", {"BaseObject"}},
    {"Font", {"BaseObject"}},
    {"ImageData", {"BaseObject"}},
    {"VertexDeclarationD3D", {"BaseObject"}},
    {"ParticleVertexBuffer", {"BaseObject"}},
    {"ParticleIndexBuffer", {"BaseObject"}},
    {"ParticleImageData", {"BaseObject"}},
    {"ParticleDevice", {"BaseObject"}},
    {"VertexBuffer", {"BaseObject"}},
    {"IndexBuffer", {"BaseObject"}},
    {"StyleFormat", {"BaseObject"}},
    {"GraphicsSettings", {"Interface"}},
    {"iGuiMethod", {"Interface"}},
    {"iInputListener", {"Interface"}},
    {"iRenderTarget", {"Interface"}},
    {"iClippable", {"Interface"}},
    {"iRenderable", {"Interface"}},
    {"SoundManager", {"BaseObject", "iMessageListener"}},
    {"SettingsManager", {"BaseObject", "iMessageListener"}},
    {"Renderer", {"BaseObject", "iMessageListener"}},
    {"Graphics", {"BaseObject", "GraphicsSettings"}},
    {"GameTree", {"GameNode"}},
    {"Sound", {"GameNode"}},
    {"SoundNode", {"GameNode"}},
    {"Sprite", {"GameNode", "iRenderable", "GraphicsSettings", "iClippable"}},
    {"Label", {"Sprite"}},
    {"LabelStyle", {"Sprite"}},
    {"Dialog", {"Sprite", "iInputListener"}},
    {"LabelInput", {"Sprite", "iInputListener", "iGuiMethod"}},
    {"Slider", {"Sprite", "iInputListener", "iGuiMethod"}},
    {"Button", {"Sprite", "iInputListener", "iGuiMethod"}},
    {"Switch", {"Button"}},
    {"ButtonURL", {"Button"}},
    {"ToolTipLabel", {"Label"}},
    {"Scene", {"Dialog"}},
    {"SceneTransition", {"Scene"}},
    {"SceneTransitionAlpha", {"SceneTransition"}},
    {"SceneTransitionFadeBlack", {"SceneTransition"}},
    {"SceneManager", {"iTask"}},
    {"InputHandler", {"iTask"}},
    {"ImageManager", {"iTask"}},
    {"TaskTickUpdate", {"iTask"}},
    {"TaskPurge", {"iTask"}},
    {"TaskRender", {"iTask"}},
    {"Tooltip", {"iTask", "iInputListener"}},
    {"TaskmanagerTimed", {"TaskManager"}},
    {"ModifierAlpha", {"Modifier"}},
    {"ModifierFunction", {"Modifier"}},
    {"ModifierDelay", {"Modifier"}},
    {"ModifierContainer", {"Modifier"}},
    {"ModifierBlink", {"Modifier"}},
    {"ModifierFrame", {"Modifier"}},
    {"ModifierVisible", {"Modifier"}},
    {"ModifierRelinkNode", {"Modifier"}},
    {"ModifierSkew", {"Modifier"}},
    {"ModifierSound", {"Modifier"}},
    {"ModifierRotation", {"Modifier"}},
    {"ModifierLuaFunction", {"Modifier"}},
    {"ModifierLuaSendCommand", {"Modifier"}},
    {"ModifierFraction", {"Modifier"}},
    {"ModifierScale", {"ModifierFraction"}},
    {"ModifierFractionFunc", {"ModifierFraction"}},
    {"ModifierLocation", {"ModifierFraction"}},
    {"ModifierLocationLine", {"ModifierLocation"}},
    {"AnimTree", {"ModifierContainer"}},
    {"PropertyValue", {"AbstractProperty"}},
    {"PropertyNode", {"AbstractProperty"}},
    {"PropertyVector", {"AbstractProperty"}},
    {"PropertyStore", {"PropertyNode"}},
    {"ResourceFont", {"ResourceObject"}},
    {"ResourceImage", {"ResourceObject"}},
    {"ResourceParticle", {"ResourceObject"}},
    {"ResourceSound", {"ResourceObject"}},
    {"ResourceStream", {"ResourceObject"}},
    {"Mask", {"ResourceObject"}},
    {"OnlineHighscoreTask", {"HighScoreTable"}},
    {"OnlineHighscoreInfo", {"OnlineHighscoreTask"}},
    {"OnlineHighscoreRange", {"OnlineHighscoreTask"}},
    {"OnlineHighscoreSubmit", {"OnlineHighscoreTask"}},
    {"MouseMessageData", {"MessageData"}},
    {"KeyboardMessageData", {"MessageData"}},
    {"ScrollMessageData", {"MessageData"}},
    {"TemplateMessageData", {"MessageData"}},
    {"TemplateMessageData", {"MessageData"}},
    {"GameWindowWin32", {"GameWindow"}},
    {"ResourceManagerWin32", {"ResourceManager"}},
    {"RendererD3D", {"Renderer"}},
    {"FontBitmap", {"Font"}},
    {"BufferD3D", {"iRenderTarget"}},
    {"ImageDataD3D", {"ImageData"}},
    {"ImageDataBufferD3D", {"BufferD3D", "ImageDataD3D"}},
    {"VertexBufferD3D", {"VertexBuffer"}},
    {"IndexBufferD3D", {"IndexBuffer"}},
    {"FormatNewLine", {"StyleFormat"}},
    {"FormatColor", {"StyleFormat"}},
    {"FormatFont", {"StyleFormat"}},
    {"FormatImage", {"StyleFormat"}},
    {"FormatWrapStyle", {"StyleFormat"}},
    {"FormatAlignV", {"StyleFormat"}},
    {"FormatAlignH", {"StyleFormat"}},
    {"FormatTab", {"StyleFormat"}},
    {"FormatWidth", {"StyleFormat"}},
};

} // namespace

ClassRecordTable& ClassRecordTable::instance()
{
    // Built by the first caller, and only once even when threads arrive together, as the language
    // promises for local statics.
    static ClassRecordTable table;
    return table;
}

ClassRecordTable::ClassRecordTable()
{
    // The order of the list matters: Label can name Sprite only because Sprite's entry stands
    // above it and already has its record.
    for (const EngineRecord& record : kEngineRecords)
        define(record.name, record.bases);
}

// For example, "Dialog" with the bases "Sprite" and "iInputListener" gets the list Sprite,
// iInputListener, null, and a record that points at the first element of that list.
const ClassRecord& ClassRecordTable::define(const char* name, std::initializer_list<const char*> bases)
{
    // The list is made inside the deque and not as a local, because the record keeps a bare
    // pointer to its elements. Once define returns, the list must not change, or that pointer
    // could dangle.
    std::vector<const ClassRecord*>& list = m_baseLists.emplace_back();
    for (const char* base : bases) {
        const ClassRecord* record = find(base);
        if (!record) {
            // Only a wrong table gets here, before main: stop at once.
            std::fprintf(stderr, "Class record %s names the unknown base %s\n", name, base);
            std::abort();
        }
        list.push_back(record);
    }
    // The null is what stops the loop in isKindOf. A class without bases gets a list of this one
    // element, so its pointer can still be read. It has to be added before data() is taken, since
    // growing a vector may move its elements.
    list.push_back(nullptr);
    // A record's address is its identity and is held by the maps, by other base lists and by
    // callers, so it must never move. A deque leaves its elements in place when it grows at the
    // end; a vector would not. The record keeps the name as a pointer too, so the name must last
    // as long as the table, as a string literal does.
    const ClassRecord& record = m_records.emplace_back(name, list.data());
    // emplace leaves an existing entry alone, so the first record of a name keeps it. The second
    // "TemplateMessageData" gets a record of its own, but find goes on returning the first; the
    // later one is reached through the reference returned here.
    m_byName.emplace(name, &record);
    return record;
}

// define calls this while the table is still being filled, and then it sees just the records made
// so far.
const ClassRecord* ClassRecordTable::find(const std::string& name) const
{
    auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

// Unlike a name, a type bound twice takes the later record. Only the address is stored, so the
// record must live as long as the table, as those made by define do.
void ClassRecordTable::bindType(std::type_index type, const ClassRecord& record) { m_byType[type] = &record; }

// The match is exact: a type that was not bound itself gives null, even when a C++ base of it was
// bound.
const ClassRecord* ClassRecordTable::recordOfType(std::type_index type) const
{
    auto found = m_byType.find(type);
    return found == m_byType.end() ? nullptr : found->second;
}

} // namespace Vantor
