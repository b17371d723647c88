#pragma once

// Ends the program at once, whatever windows are open.
class ProgramEnd
{
public:
    virtual ~ProgramEnd() = default;
    virtual void endNow() = 0;
};

// Leaves the event loop, so no further event handler runs; the windows close
// as the application object is taken down.
class QtProgramEnd final : public ProgramEnd
{
public:
    void endNow() override;
    // An end asked for before the event loop ran (while a question of the
    // start was on screen) must keep the loop from starting.
    bool hasEnded() const { return m_ended; }

private:
    bool m_ended = false;
};
