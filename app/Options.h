#pragma once
#include <string>

#include "app/WindowMain.h"

// Reads the command line into options. False with one message naming the argument and what is
// wrong in error.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
// The --help text.
std::string UsageText();
// The language names --system-language accepts.
bool IsLanguageName(const std::string& name);
