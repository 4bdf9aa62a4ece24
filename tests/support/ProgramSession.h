#ifndef IVROMEL_TESTS_SUPPORT_PROGRAMSESSION_H
#define IVROMEL_TESTS_SUPPORT_PROGRAMSESSION_H

// A program run as a user runs it: a window on a virtual display of the test's
// own, driven by real X input (XTEST through xdotool), in a program folder of
// its own.

#include "support/ProcessRun.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

//! The game's window title, which the engine and the example game share.
inline const char* const GameWindowTitle = "Ivromel rocks your soul";
inline const char* const GameExecutable = IVROMEL_BINARY_DIR "/bin/ivromel-game";

//! Waits that long: the time a program needs to take in what it was sent.
inline void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

//! An X server (Xvfb, 1024 x 768 at 24 bits) of the test's own: the pointer
//! and the keyboard focus are shared by every window of a display, and other
//! tests open their windows at the same place. Ended with the object.
class CVirtualDisplay {
public:
  CVirtualDisplay() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
      throw std::runtime_error("no pipe for Xvfb");
    _pid = ::fork();
    if (_pid == 0) {
      ::close(pipeEnds[0]);
      const int quiet = ::open("/dev/null", O_RDWR);
      ::dup2(quiet, 0);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      const std::string fd = std::to_string(pipeEnds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // Xvfb writes the number of the display it took once it accepts clients.
    std::string number;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 30000) > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
      number += c;
    ::close(pipeEnds[0]);
    if (number.empty())
      throw std::runtime_error("Xvfb did not start");
    _name = ":" + number;
  }
  ~CVirtualDisplay() {
    if (_pid > 0) {
      ::kill(_pid, SIGTERM);
      ::waitpid(_pid, nullptr, 0);
    }
  }
  CVirtualDisplay(const CVirtualDisplay&) = delete;
  CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

  //! ":N", for DISPLAY.
  const std::string& name() const { return _name; }

private:
  pid_t _pid = -1;
  std::string _name;
};

//! One run of a program: started in the folder's data/ with the folder's
//! environment on the display, its standard output and error in a log file of
//! the folder; waited for, clicked at and typed to as a user would; ended
//! (killed if it will not end) with the object at the latest.
class CProgramSession {
public:
  CProgramSession(const CProgramFolder& folder, const CVirtualDisplay& display) : _folder(folder), _display(display) {}
  ~CProgramSession() {
    if (running()) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
    }
  }
  CProgramSession(const CProgramSession&) = delete;
  CProgramSession& operator=(const CProgramSession&) = delete;

  //! Starts program with those arguments and environment entries ("NAME=value")
  //! over the folder's; what it writes goes to logName in the folder. A session
  //! runs one program at a time: the last one must have ended.
  void start(const std::string& program, const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& environment = {}, const std::string& logName = "program.log") {
    if (running())
      throw std::logic_error("the session's program still runs");
    _ended = true;
    _log = _folder.root() / logName;
    _window.clear();
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = _folder.environment();
    env.push_back("DISPLAY=" + _display.name());
    env.insert(env.end(), environment.begin(), environment.end());
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('=') + 1);
      bool replaced = false;
      for (const std::string& own : env)
        replaced = replaced || own.compare(0, name.size(), name) == 0;
      if (!replaced)
        env.push_back(text);
    }
    std::vector<char*> argv, envp;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string data = _folder.data().string();
    const std::string log = _log.string();
    _pid = ::fork();
    if (_pid == 0) {
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      if (out < 0 || in < 0 || ::chdir(data.c_str()) != 0)
        ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::setpgid(0, 0);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    _status = -1;
  }

  bool running() const { return _pid > 0 && _status == -1; }

  //! Waits until the program's window is mapped (at most 30 seconds).
  ::testing::AssertionResult awaitWindow(const std::string& title = GameWindowTitle) {
    const SProcessResult search = xdotool("search --sync --name '" + title + "'", 30);
    std::istringstream ids(search.Output);
    ids >> _window;
    if (search.ExitStatus != 0 || _window.empty())
      return ::testing::AssertionFailure() << "no window named \"" << title << "\" came up:\n" << output();
    return ::testing::AssertionSuccess();
  }

  //! Waits until the program has logged text at least that many times (at most 30 seconds).
  ::testing::AssertionResult awaitLog(const std::string& text, unsigned times = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      if (count(text) >= times)
        return ::testing::AssertionSuccess();
      if (std::chrono::steady_clock::now() > end || !stillRunning())
        return ::testing::AssertionFailure() << "never logged \"" << text << "\" " << times << " times:\n" << output();
      pause(0.1);
    }
  }

  //! A left click at that point of the window.
  void click(int x, int y) {
    xdotool("mousemove --window " + _window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
  //! A key pressed and released, held down or let go: xdotool's key names ("space", "Escape", "F12").
  void key(const std::string& name) { xdotool("key " + name); }
  void keyDown(const std::string& name) { xdotool("keydown " + name); }
  void keyUp(const std::string& name) { xdotool("keyup " + name); }

  //! F12, the engine's screenshot key; waits until the picture it is to write,
  //! screenshot<number>.jpg in data/ (the engine's) or in the pictures
  //! folder's ivromel/ (the game's), is there and written out. Its path.
  std::filesystem::path screenshot(unsigned number) {
    const std::string name = "screenshot" + std::to_string(number) + ".jpg";
    const std::filesystem::path files[] = {_folder.data() / name, _folder.pictures() / "ivromel" / name};
    const auto written = [&]() -> const std::filesystem::path* {
      for (const std::filesystem::path& file : files)
        if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0)
          return &file;
      return nullptr;
    };
    key("F12");
    for (int i = 0; i < 25 && !written(); ++i)
      pause(0.2);
    pause(0.3);
    return written() ? *written() : files[0];
  }

  //! Waits for the program to end (at most timeout, then it is killed and
  //! counted as not ended). Its exit status, 128 + the signal's number when a
  //! signal ended it.
  int end(std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (stillRunning() && std::chrono::steady_clock::now() < until)
      pause(0.1);
    if (stillRunning()) {
      _ended = false;
      ::kill(_pid, SIGKILL);
      reap(0);
    }
    return _status;
  }
  //! Sends the program a signal and waits for it to end.
  int stop(int signal = SIGTERM) {
    if (running())
      ::kill(_pid, signal);
    return end();
  }
  //! Whether the last end found the program ended by itself.
  bool endedByItself() const { return _ended; }

  //! Everything the program wrote so far.
  std::string output() const {
    std::ostringstream text;
    text << std::ifstream(_log).rdbuf();
    return text.str();
  }

private:
  unsigned count(const std::string& text) const {
    const std::string log = output();
    unsigned n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
      ++n;
    return n;
  }

  bool stillRunning() {
    if (running())
      reap(WNOHANG);
    return running();
  }

  void reap(int options) {
    int status = 0;
    if (::waitpid(_pid, &status, options) != _pid)
      return;
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  SProcessResult xdotool(const std::string& arguments, int seconds = 10) const {
    return runCommand("DISPLAY=" + _display.name() + " timeout " + std::to_string(seconds) + " xdotool " + arguments);
  }

  const CProgramFolder& _folder;
  const CVirtualDisplay& _display;
  pid_t _pid = -1;
  int _status = -1;
  bool _ended = true;
  std::filesystem::path _log;
  std::string _window;
};

} // namespace test

#endif
