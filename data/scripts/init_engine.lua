-- Ivromel runs this file once at start-up, after the window opens and before
-- the main menu shows. A file of the same name in ~/.config/ivromel/scripts/
-- (or $XDG_CONFIG_HOME/ivromel/scripts/) runs after this one: keep your own
-- settings there, so that a new version of the game does not overwrite them.
--
-- It runs in the interpreter that the console (F1) uses, so whatever it
-- defines can be called from the console. docs/lua-api.md lists the API.
-- An error here is logged with its line, and the game starts anyway.

-- A quieter log: "Debug", "Notice", "Warning", "Error" or "None".
-- engine.set_log_level("Warning")

-- Shortcuts for the console: type fps() rather than engine.fps().
function fps()
  return engine.fps()
end

-- Shows (or hides) the debug panel, as F2 does.
function panel()
  return engine.toggle_debug_flag(2)
end

print("init_engine.lua: F1 opens the console; try fps() or panel()")
