#ifndef IVROMEL_SCRIPT_STARTUPSCRIPTS_H
#define IVROMEL_SCRIPT_STARTUPSCRIPTS_H

#include <string>
#include <vector>

class CScriptConsole;

//! The start-up script's name, in the data folder and in the user's settings folder.
extern const char* const StartupScriptName;

//! The start-up scripts that exist, in the order they run: the data folder's
//! (the working directory's), then the user's in $XDG_CONFIG_HOME/ivromel/
//! (~/.config/ivromel/ when that is unset or not absolute).
std::vector<std::string> findStartupScripts();

//! Runs them; a failing one is logged with its file and line, and the next still runs.
void runStartupScripts(CScriptConsole& console);

#endif
