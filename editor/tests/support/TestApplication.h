#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace pixmora::test {

// The one application object of a test program, made before the first test and deleted before the
// program's statics go: Qt's own statics still refer to it while they are destroyed. GUI tests
// make a QApplication, the others a QCoreApplication.
template <typename Application> class TestApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Never a real desktop, also when the test is run by hand.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<Application>(m_argc, m_argv);
        Application::setApplicationName(QStringLiteral("Pixmora"));
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "pixmora_test";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<Application> m_app;
};

// Registers the application once per test program; call from a namespace-scope initialiser.
template <typename Application> const ::testing::Environment *registerTestApplication()
{
    return ::testing::AddGlobalTestEnvironment(new TestApplication<Application>);
}

} // namespace pixmora::test
