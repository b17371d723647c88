#pragma once

class Prompts;
class ProgramEnd;

// The seams to the outside world that windows use, handed to each window.
// The program fills it with the real ones; tests with fakes.
struct Platform {
    Prompts &prompts;
    ProgramEnd &programEnd;
};
