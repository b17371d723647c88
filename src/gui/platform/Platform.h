#pragma once

class Prompts;
class ProgramEnd;
class Printer;
class Clock;
class Launcher;
class Registry;

// The seams to the outside world that windows use, handed to each window.
// The program fills it with the real ones; tests with fakes.
struct Platform {
    Prompts &prompts;
    ProgramEnd &programEnd;
    Printer &printer;
    Clock &clock;
    Launcher &launcher;
    Registry &registry;
};
