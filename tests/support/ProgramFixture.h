#pragma once

#include "app/Application.h"
#include "support/BankFixture.h"
#include "support/FakePlatform.h"

// The whole program on a bank of its own: a fresh bank in a temporary folder
// (the current directory), the fakes of every seam, and the application
// started on them, its main window shown. Made in a test's init() and
// dropped in cleanup(), so every test starts clean.
struct ProgramFixture {
    ProgramFixture()
        : app(fakes.platform)
    {
        app.start();
    }

    QWidget *window(WindowId id) { return app.windows().find(id); }
    bool isVisible(WindowId id) { return window(id) && window(id)->isVisible(); }

    // Prompts that came without a scripted answer, as one text for a failure message.
    QString unexpectedPrompts() const { return fakes.prompts.unexpected().join(QStringLiteral(", ")); }

    BankFixture bank;
    FakePlatform fakes;
    Application app;
};
