#include <gtest/gtest.h>

#include <QSignalSpy>

#include <pthread.h>
#include <csignal>
#include <ostream>
#include <thread>

#include "termination_signals.h"

namespace {

using syllabeat::app::TerminationSignals;

using Handler = void (*)(int);

Handler currentHandler(int signalNumber) {
    struct sigaction now {};
    sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

void setHandler(int signalNumber, Handler handler) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void customHandler(int) {}  // stands for a handler some library put in place before

// Every case starts from the default actions, whatever the test runner left, and puts back
// what it found.
class TerminationSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sigaction(SIGTERM, nullptr, &m_found[0]);
        sigaction(SIGINT, nullptr, &m_found[1]);
        setHandler(SIGTERM, SIG_DFL);
        setHandler(SIGINT, SIG_DFL);
    }
    void TearDown() override {
        sigaction(SIGTERM, &m_found[0], nullptr);
        sigaction(SIGINT, &m_found[1], nullptr);
    }

private:
    struct sigaction m_found[2]{};
};

struct Delivery {
    const char* name;
    int signalNumber;
    bool onWorkerThread;  // where the audio and decode threads would take it
};

void PrintTo(const Delivery& d, std::ostream* out) { *out << d.name; }

const Delivery kDeliveries[] = {
    {"sigterm", SIGTERM, false},
    {"sigint", SIGINT, false},
    {"sigterm_on_a_worker_thread", SIGTERM, true},
    {"sigint_on_a_worker_thread", SIGINT, true},
};

class TerminationSignalsDelivery : public TerminationSignalsTest, public ::testing::WithParamInterface<Delivery> {};

TEST_P(TerminationSignalsDelivery, ReachesTheEventLoopOnceAndPutsTheDefaultBack) {
    const Delivery& d = GetParam();
    TerminationSignals watch;
    ASSERT_TRUE(watch.catches(d.signalNumber));
    QSignalSpy spy(&watch, &TerminationSignals::received);

    if (d.onWorkerThread) {
        std::thread([&] { pthread_kill(pthread_self(), d.signalNumber); }).join();
    } else {
        ASSERT_EQ(raise(d.signalNumber), 0);
    }
    // The handler has run; what it started waits for the event loop.
    EXPECT_EQ(spy.count(), 0);

    ASSERT_TRUE(spy.wait(5000));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), d.signalNumber);
    // A further signal ends a shutdown that stalls.
    EXPECT_EQ(currentHandler(d.signalNumber), SIG_DFL);
    EXPECT_FALSE(watch.catches(d.signalNumber));
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminationSignalsDelivery, ::testing::ValuesIn(kDeliveries),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TerminationSignalsTest, SignalsBeforeTheLoopRunsGiveOneEventWithTheFirst) {
    TerminationSignals watch;
    QSignalSpy spy(&watch, &TerminationSignals::received);
    raise(SIGINT);
    raise(SIGTERM);
    raise(SIGINT);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGINT);
}

TEST_F(TerminationSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    setHandler(SIGINT, SIG_IGN);
    TerminationSignals watch;
    EXPECT_FALSE(watch.catches(SIGINT));
    EXPECT_TRUE(watch.catches(SIGTERM));
    EXPECT_EQ(currentHandler(SIGINT), SIG_IGN);

    QSignalSpy spy(&watch, &TerminationSignals::received);
    raise(SIGINT);  // nothing: had it been caught, its number would come first below
    raise(SIGTERM);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
}

TEST_F(TerminationSignalsTest, EndingPutsBackTheActionsFoundAtTheStart) {
    setHandler(SIGTERM, &customHandler);
    {
        TerminationSignals watch;
        EXPECT_NE(currentHandler(SIGTERM), &customHandler);
        EXPECT_NE(currentHandler(SIGINT), SIG_DFL);
    }
    EXPECT_EQ(currentHandler(SIGTERM), &customHandler);
    EXPECT_EQ(currentHandler(SIGINT), SIG_DFL);
}

TEST_F(TerminationSignalsTest, ASignalLeftUnreadDoesNotReachTheNextInstance) {
    {
        TerminationSignals first;
        raise(SIGTERM);  // into the pipe; no event loop runs before first ends
    }
    TerminationSignals second;
    QSignalSpy spy(&second, &TerminationSignals::received);
    raise(SIGINT);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGINT);
}

}  // namespace
