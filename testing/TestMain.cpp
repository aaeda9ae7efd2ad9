// The main of every test program: GoogleTest's, plus a watchdog that stops
// the program when one case runs past its time, naming the case. CTest runs a
// whole program (or a suite of it) as one entry, so its own time-out can only
// name the program; this says which case hung.
//
// QM_TEST_CASE_SECONDS sets the limit (300 by default); a case whose suite's
// name begins with "Long" (a whole game walked) gets two hours.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The running case's name, kept where the signal handler may read it.
char g_caseName[512];

void caseOverran(int)
{
    const char before[] = "\n[ TIMEOUT  ] ";
    const char after[] = " ran past its time limit; the program stops here\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, before, sizeof before - 1);
    written = write(STDERR_FILENO, g_caseName, strlen(g_caseName));
    written = write(STDERR_FILENO, after, sizeof after - 1);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

unsigned caseLimitSeconds(const ::testing::TestInfo& info)
{
    if (std::strncmp(info.test_suite_name(), "Long", 4) == 0)
        return 7200;
    if (const char* text = std::getenv("QM_TEST_CASE_SECONDS")) {
        const long seconds = std::strtol(text, nullptr, 10);
        if (seconds > 0)
            return static_cast<unsigned>(seconds);
    }
    return 300;
}

class CaseWatchdog : public ::testing::EmptyTestEventListener {
public:
    CaseWatchdog() { std::signal(SIGALRM, caseOverran); }

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        const std::string name = std::string(info.test_suite_name()) + "." + info.name();
        std::strncpy(g_caseName, name.c_str(), sizeof g_caseName - 1);
        alarm(caseLimitSeconds(info));
    }

    void OnTestEnd(const ::testing::TestInfo&) override { alarm(0); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseWatchdog);
    return RUN_ALL_TESTS();
}
