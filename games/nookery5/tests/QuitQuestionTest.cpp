#include "games/nookery5/app/QuitQuestion.h"
#include "engine/frame/input/GameWindowWin32.h"
#include "engine/frame/runtime/Message.h"
#include "engine/frame/runtime/MessageSender.h"
#include "games/nookery5/app/Nookery5Main.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

struct CloseRequests : iMessageListener {
    void onMessage(const Message& message) override { heard += message.type() == kMsgCloseRequested; }
    int heard = 0;
};

// Yes of the quit question ends the game as closing the window does: a
// close request when there is a window, else the running flag cleared.
TEST(QuitQuestionTest, YesSendsTheCloseRequestThroughTheWindowWhenThereIsOne)
{
    for (bool withWindow : {false, true}) {
        auto app = std::make_shared<nookery5::Nookery5Main>();
        gApplication = app;
        auto sender = std::make_shared<MessageSender>();
        CloseRequests requests;
        sender->addListener(&requests);
        if (withWindow)
            app->setGameWindow(std::make_shared<GameWindowWin32>(true, sender));
        nookery_shared::onQuitConfirmed(nullptr, nullptr);
        EXPECT_FALSE(app->isRunning()) << withWindow;
        EXPECT_EQ(requests.heard, withWindow ? 1 : 0);
        EXPECT_FALSE(nookery_shared::quitRules()->windowCloseAsks);
        app->setGameWindow(nullptr);
        gApplication.reset();
    }
}

} // namespace
