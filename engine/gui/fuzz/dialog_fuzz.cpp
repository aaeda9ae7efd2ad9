// Feeds arbitrary bytes to the GUI's readers of data files: the bytes are a
// property file whose top-level dialogs, widgets and painters are made by
// name, and each dialog paints its background. The same bytes are then a
// data file of a fresh data manager, which completes its nodes from their
// setups, and every scene, dialog and blueprint template it keeps is made,
// as a game makes them. The data folder is the current one only while an
// input runs.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/DialogPainter.h"
#include "engine/gui/GuiFactories.h"
#include "engine/media/Image.h"
#include "engine/scene/SceneFactories.h"
#include "platform/system/DebugLog.h"
#include "platform/system/MessageBox.h"
#include "testing/DataFolder.h"
#include "testing/RecordingRenderer.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

class Quiet : public platform::MessageBoxSink, public platform::LogSink {
public:
    int show(const platform::MessageBoxRequest&) override { return platform::kMessageBoxOk; }
    void write(std::string_view) override {}
};

// The application with a renderer for the dialogs' backgrounds.
class FuzzApplication : public Vantor::ApplicationCore {
public:
    FuzzApplication()
    {
        createObjectFactory();
        createLuaState();
        Vantor::registerSceneFactories(*m_objectFactory);
        Vantor::registerGuiFactories(*m_objectFactory);
        m_objectFactory->registerFactory(
            "Dialog", std::make_shared<Vantor::Dialog::_Factory>(std::weak_ptr<Vantor::iDialogOwner>()));
        m_renderer = testing_support::RecordingRenderer::create();
        data.leave();
    }

    // Loads the bytes as the only data file of a new data manager, so that
    // no setup of an earlier input stays, and makes each template it keeps.
    void makeTemplates(const std::string& bytes)
    {
        data.enter();
        data.write("data.xml", bytes);
        createDataManager();
        m_dataManager->files() = {"data.xml"};
        m_dataManager->load();
        for (const Vantor::PropertyNode* templates :
             {&m_dataManager->scenes(), &m_dataManager->dialogs(), &m_dataManager->blueprints()})
            for (const Vantor::PropertyPtr& item : templates->visibleChildren())
                m_dataManager->createFrom(*templates, item->name());
        data.leave();
    }

    testing_support::DataFolder data;
};

FuzzApplication& setUp()
{
    static Quiet quiet;
    platform::setMessageBoxSink(&quiet);
    platform::setLogSink(&quiet);
    auto application = std::make_shared<FuzzApplication>();
    Vantor::gApplication = application;
    return *application;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApplication& application = setUp();
    static const std::set<std::string> kTypes = {"Dialog", "Button",      "Switch",     "Sprite",   "GameNode",
                                                 "Slider", "ScrollPanel", "LabelInput", "ButtonURL"};
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Vantor::PropertyStore store;
    if (!store.parseBuffer(bytes))
        return 0;
    Vantor::ObjectFactory& factory = *Vantor::gApplication->objectFactory();
    for (const Vantor::PropertyPtr& item : store.order()) {
        if (item->typeName() == "DialogPainter") {
            auto painter = std::dynamic_pointer_cast<Vantor::DialogPainter>(factory.createShared(item));
            auto picture = Vantor::gApplication->renderer()->createImage("fuzz", 40, 30, false);
            if (painter && picture->frame(0)) {
                painter->fitWidth(45.0f);
                painter->fitHeight(1.0e30f);
                painter->paint(*picture->frame(0));
            }
        } else if (kTypes.count(item->typeName())) {
            Vantor::SmartPtr<Vantor::GameNode> node = factory.create(item);
            if (auto* dialog = dynamic_cast<Vantor::Dialog*>(node.get()))
                dialog->createBackground();
        }
    }
    application.makeTemplates(bytes);
    return 0;
}
