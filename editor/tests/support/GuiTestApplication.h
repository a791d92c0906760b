/*
 * Registers a GoogleTest environment for GUI tests by choosing QApplication for
 * registerTestApplication.
 */
#pragma once

#include "tests/support/TestApplication.h"

#include <QApplication>

namespace pixmora::test {

inline const ::testing::Environment *registerGuiTestApplication()
{
    return registerTestApplication<QApplication>();
}

} // namespace pixmora::test
