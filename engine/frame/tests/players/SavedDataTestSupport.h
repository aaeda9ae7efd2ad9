#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/files/Scramble.h"
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/tests/players/SavedDataTypes.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace saved_test {

// A game's score entry class, written under its own type name.
class TestScore : public Vantor::HighScoreEntry {
public:
    using HighScoreEntry::HighScoreEntry;
    void writeProperties(Vantor::PropertyNode& node) const override
    {
        HighScoreEntry::writeProperties(node);
        node.setTypeName("TestScore");
    }
};

// A game application with its player and score types registered, and a
// private saved-data folder. "Spy" is a type the game has for other
// purposes: saved files must never make one.
class SavedDataTest : public ::testing::Test {
protected:
    SavedDataTest()
    {
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createObjectFactory();
        Vantor::ObjectFactory& factory = *Vantor::gApplication->objectFactory();
        factory.registerSharedFactory("TestPlayer", std::make_shared<ReadingFactory<TestPlayer>>());
        factory.registerSharedFactory("TestScore", scoreFactory);
        factory.registerSharedFactory("Spy", spyFactory);
    }
    ~SavedDataTest() override { Vantor::gApplication.reset(); }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The plain text of a scrambled file.
    static std::string readScrambled(const std::string& path)
    {
        std::string bytes = readFile(path);
        Vantor::scrambleBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        return bytes;
    }
    static void writeScrambled(const std::string& path, std::string text)
    {
        Vantor::scrambleBytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
        std::ofstream(path, std::ios::binary) << text;
    }

    testing_support::TempHome home;
    testing_support::LogCapture log;
    testing_support::MessageBoxRecorder boxes;
    std::string savedDir = Vantor::getSavedDataDir("testgame");
    std::shared_ptr<ReadingFactory<TestScore>> scoreFactory = std::make_shared<ReadingFactory<TestScore>>();
    std::shared_ptr<ReadingFactory<TestPlayer>> spyFactory = std::make_shared<ReadingFactory<TestPlayer>>();
};

} // namespace saved_test
