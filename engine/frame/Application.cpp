#include "engine/frame/Application.h"

#include "engine/frame/DataManager.h"
#include "engine/frame/LuaState.h"
#include "engine/frame/ObjectFactory.h"

namespace Vantor {

std::shared_ptr<Application> gApplication;

void Application::createObjectFactory() { m_objectFactory = std::make_shared<ObjectFactory>(); }

void Application::createLuaState() { m_luaState = std::make_shared<LuaState>(); }

void Application::createDataManager() { m_dataManager = std::make_shared<DataManager>(m_objectFactory); }

} // namespace Vantor
