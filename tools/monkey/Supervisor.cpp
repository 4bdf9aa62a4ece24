/*
 * Runs the game over and over as a child process and sorts the way each run ended into an outcome.
 * The supervising loop derives a seed, starts the child, and follows the report lines it writes to
 * a pipe on descriptor 3; those lines fill a run record. Once the child is gone, its log and exit
 * status join that record to decide the outcome. Runs that went wrong have their journal and log
 * copied to the findings folder before the work files are deleted. The records and the per-outcome
 * counts then feed the closing summary and the return value.
 */
#include "Supervisor.h"

#include "Attacks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace monkey {

namespace {

namespace fs = std::filesystem;

//! LeakCheckFailed: the game ended as it should, but the leak checker failed
//! at its exit (it stops every thread, and some of the graphics driver's make
//! it fail now and then): not a finding in the game, but no leak check either.
//! Refused: the game would not start on the damaged data, with its message: no finding either.
enum class EOutcome { Clean, Crash, Hang, Exception, Sanitizer, Leak, Failed, LeakCheckFailed, Refused };
// Sizes the array of counts that is indexed by outcome, so it must grow with the enumerators
// above: Clean is 0 and Refused, the last, is 8.
const int OutcomeCount = 9;

const char* outcomeName(EOutcome outcome) {
  switch (outcome) {
  case EOutcome::Clean:
    return "clean";
  case EOutcome::Crash:
    return "crash";
  case EOutcome::Hang:
    return "hang";
  case EOutcome::Exception:
    return "exception";
  case EOutcome::Sanitizer:
    return "sanitizer report";
  case EOutcome::Leak:
    return "leak report";
  case EOutcome::Failed:
    return "failed";
  case EOutcome::LeakCheckFailed:
    return "leak check failed";
  case EOutcome::Refused:
    return "refused to start";
  }
  return "?";
}

// What is known of one run: filled line by line from the pipe while the child lives, then
// completed with Outcome and Detail after it has ended. The defaults describe a child that never
// reported anything.
struct SRun {
  std::uint64_t Seed = 0;
  std::uint32_t Frames = 0;
  unsigned long Events = 0;
  unsigned long StartKilobytes = 0;
  //! At the first report after start-up, once the driver has made what it keeps.
  unsigned long WarmKilobytes = 0;
  unsigned long EndKilobytes = 0;
  // Stays in place until a final report arrives. An "end" line supplies a single word, so it can't
  // produce this two-word text by chance.
  std::string End = "no report";
  EOutcome Outcome = EOutcome::Clean;
  std::string Detail;
};

// Mixes the session seed and the run number with the SplitMix64 steps. Each step is reversible, so
// different run numbers under one session seed give different run seeds, and the same pair gives
// the same seed again. The + 1 keeps seed 0, run 0 from starting at zero, which these steps would
// leave at zero.
std::uint64_t runSeed(std::uint64_t seed, unsigned run) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (run + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

//! The first line of the log that a sanitizer wrote, or empty.
std::string sanitizerReport(const fs::path& log) {
  // A log that can't be opened gives no lines, and so counts as having no report.
  std::ifstream in(log);
  std::string line;
  // Stops at the first matching line, so when a log holds several reports the earliest decides the
  // outcome.
  while (std::getline(in, line))
    if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
        line.find("UndefinedBehaviorSanitizer") != std::string::npos ||
        line.find("LeakSanitizer has encountered a fatal error") != std::string::npos)
      return line;
  return std::string();
}

// Reads one line of the child's protocol: a keyword, then its fields. For example, "frame 500 1200
// 81920" means 500 frames, 1200 events and 81920 KB so far. Frames and events are running totals,
// so they replace the old values instead of adding to them. Lines with another keyword change
// nothing.
void readReport(const std::string& line, SRun& run) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "start") {
    in >> run.StartKilobytes;
    // Gives a run that ends before its first frame report an end size for the summary.
    run.EndKilobytes = run.StartKilobytes;
  } else if (word == "frame") {
    in >> run.Frames >> run.Events >> run.EndKilobytes;
    // Zero means not yet set, so only the first frame report is taken as the warm size.
    if (!run.WarmKilobytes)
      run.WarmKilobytes = run.EndKilobytes;
  } else if (word == "end") {
    in >> run.Frames >> run.Events >> run.EndKilobytes >> run.End;
  } else if (word == "refused") {
    // The message may hold spaces, so the whole rest of the line is taken, including the space
    // after the keyword.
    std::getline(in, run.Detail);
    run.End = "refused";
  } else if (word == "exception") {
    in >> run.Frames >> run.Events;
    std::getline(in, run.Detail);
    run.End = "exception";
  }
}

//! Starts the program as a child run in the data copy and follows it to its end.
SRun play(const SSupervisorOptions& options, const std::string& program, const fs::path& data, const fs::path& journal,
          const fs::path& log, std::uint64_t seed, std::uint32_t frames, unsigned seconds) {
  SRun run;
  run.Seed = seed;
  int reports[2];
  // Close-on-exec keeps these two descriptors out of the game; only the duplicate made on
  // descriptor 3 is meant to reach it.
  if (pipe2(reports, O_CLOEXEC) != 0) {
    run.Outcome = EOutcome::Failed;
    run.Detail = std::strerror(errno);
    return run;
  }
  const std::string seedText = std::to_string(seed), framesText = std::to_string(frames),
                    secondsText = std::to_string(seconds);
  const pid_t child = fork();
  if (child == 0) {
    // A duplicate doesn't carry the close-on-exec flag, so descriptor 3 stays open across execv
    // and becomes the report channel.
    dup2(reports[1], 3);
    // Standard output and error both go to the log, since the sanitizers' messages are looked for
    // there afterwards.
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, 1);
    dup2(output, 2);
    const std::string attacks = attackNames(options.Attacks);
    // Holds only pointers, so the strings behind them must live until execv; that is why the
    // numbers and attack names are kept in named variables.
    std::vector<const char*> arguments = {program.c_str(), "--child",          "--seed",    seedText.c_str(),
                                          "--frames",      framesText.c_str(), "--seconds", secondsText.c_str(),
                                          "--journal",     journal.c_str(),    "--attacks", attacks.c_str()};
    if (options.KnownCases)
      arguments.push_back("--known-cases");
    if (!options.DamageOnly.empty()) {
      arguments.push_back("--damage-only");
      arguments.push_back(options.DamageOnly.c_str());
    }
    arguments.push_back(nullptr);
    // execv returns only on failure, so the exit below is reached when either the folder change or
    // the start failed. Using _exit there avoids flushing output buffers copied from the parent.
    // The parent then sees status 127 and no report, which makes the run Failed.
    if (chdir(data.c_str()) == 0)
      execv(program.c_str(), const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  // The parent must give up its own write end: otherwise the read below would never see the end of
  // the pipe, and each finished run would wait out the timeout and be taken for a hang.
  close(reports[1]);

  // Carries an incomplete line from one read to the next: "frame 500 12" followed by "00 81920"
  // and a newline is parsed once, as a whole.
  std::string pending;
  bool hung = false;
  for (;;) {
    pollfd watched{reports[0], POLLIN, 0};
    // The wait starts anew each round, so the limit applies to the silence between reports and not
    // to the length of the run. 60 seconds become 60000 milliseconds.
    const int ready = poll(&watched, 1, static_cast<int>(options.HangSeconds) * 1000);
    if (ready == 0) {
      hung = true;
      kill(child, SIGKILL);
      break;
    }
    // A signal to the supervisor is no sign of a hang, so the wait is simply repeated.
    if (ready < 0 && errno == EINTR)
      continue;
    char buffer[4096];
    const ssize_t count = read(reports[0], buffer, sizeof buffer);
    // Zero means that the last write end was closed, normally because the child ended.
    if (count <= 0)
      break;
    pending.append(buffer, static_cast<std::size_t>(count));
    // The erase runs after the line has been parsed, while its end position is still valid. One
    // read may deliver several lines.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      readReport(pending.substr(0, end), run);
  }
  close(reports[0]);

  int status = 0;
  // Reaps the child, and must come before the log is read: a sanitizer may write its report during
  // exit.
  waitpid(child, &status, 0);
  const std::string report = sanitizerReport(log);
  // The order of these tests matters. A hung child was killed here, so it would otherwise look
  // like a crash, and a sanitizer report explains more than the signal or exit status that follows
  // it.
  if (hung) {
    run.Outcome = EOutcome::Hang;
    run.Detail = "no frame for " + std::to_string(options.HangSeconds) + " s";
  } else if (!report.empty()) {
    // Tested first because this line also contains "LeakSanitizer" and would otherwise count as a
    // leak. Without a final report from the game, the run is Failed instead.
    if (report.find("LeakSanitizer has encountered a fatal error") != std::string::npos)
      run.Outcome = run.End == "no report" ? EOutcome::Failed : EOutcome::LeakCheckFailed;
    else
      run.Outcome = report.find("LeakSanitizer") != std::string::npos ? EOutcome::Leak : EOutcome::Sanitizer;
    run.Detail = report;
  } else if (WIFSIGNALED(status)) {
    run.Outcome = EOutcome::Crash;
    run.Detail = std::string("signal ") + strsignal(WTERMSIG(status));
  } else if (run.End == "refused" && WIFEXITED(status) && WEXITSTATUS(status) == 4) {
    run.Outcome = EOutcome::Refused;
  } else if (run.End == "exception") {
    // Comes before the exit status test so that the exception's text stays in Detail.
    run.Outcome = EOutcome::Exception;
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.End == "no report") {
    run.Outcome = EOutcome::Failed;
    run.Detail = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return run;
}

//! The most frames of one run that changes the data.
const std::uint32_t DataRunFrames = 1200;

double megabytes(unsigned long kilobytes) { return kilobytes / 1024.0; }

//! A fresh copy of the data folder, for a run that changes its files.
bool copyData(const SSupervisorOptions& options, const fs::path& data) {
  std::error_code error;
  // The copy below has no overwrite option, so files left from the last run would make it fail.
  fs::remove_all(data, error);
  fs::copy(options.Data, data, fs::copy_options::recursive, error);
  if (error)
    std::fprintf(stderr, "monkey: cannot copy the data folder %s: %s\n", options.Data.c_str(), error.message().c_str());
  return !error;
}

//! The files a run changed before it started (its journal's "input" lines),
//! as they were, into the findings folder.
void keepInputs(const fs::path& journal, const fs::path& data, const fs::path& into) {
  std::ifstream in(journal);
  std::string line;
  std::error_code error;
  while (std::getline(in, line)) {
    // True only when the line begins with the prefix, whose six characters are cut off below:
    // "input models/a" gives models/a.
    if (line.rfind("input ", 0) != 0)
      continue;
    const fs::path file = line.substr(6);
    // Rebuilds the subfolders, so the kept files can be laid over a fresh data folder. Errors are
    // not looked at here: a file that can't be copied doesn't stop the rest.
    fs::create_directories((into / file).parent_path(), error);
    if (fs::is_directory(data / file, error))
      fs::create_directories(into / file, error);
    else
      fs::copy_file(data / file, into / file, fs::copy_options::overwrite_existing, error);
  }
}

} // namespace

int supervise(const SSupervisorOptions& options, const std::string& program) {
  const auto began = std::chrono::steady_clock::now();
  // The process number keeps supervisors that run at the same time apart.
  const fs::path work = fs::temp_directory_path() / ("ivromel-monkey-" + std::to_string(getpid()));
  const fs::path data = work / "data";
  std::error_code error;
  fs::create_directories(work);
  fs::copy(options.Data, data, fs::copy_options::recursive, error);
  // Without data there is nothing to play, so this returns 2, distinct from the 1 returned at the
  // end.
  if (error) {
    std::fprintf(stderr, "monkey: cannot copy the data folder %s: %s\n", options.Data.c_str(), error.message().c_str());
    return 2;
  }
  // The runs keep away from the user's settings, scripts and saved games, and make no sound.
  const fs::path home = work / "home";
  fs::create_directories(home / "config", error);
  fs::create_directories(home / "data", error);
  // Children inherit these variables. The last argument matters: 1 replaces the user's value,
  // while the 0 for ALSOFT_DRIVERS leaves one that is already set.
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::printf("monkey: seed %llu, %u frames, game run from a copy of %s\n",
              static_cast<unsigned long long>(options.Seed), options.Frames, options.Data.c_str());
  const bool changesData = options.Attacks & (AttackData | AttackLevels);
  if (options.Attacks != AttackInput || options.KnownCases)
    std::printf("monkey: attacks %s%s%s\n", attackNames(options.Attacks).c_str(),
                options.KnownCases ? ", with the cases known to stop the game" : "",
                changesData ? "; a fresh copy for each run" : "");
  std::fflush(stdout);

  std::vector<SRun> runs;
  std::uint32_t played = 0;
  unsigned long events = 0;
  unsigned findings = 0;
  unsigned counts[OutcomeCount] = {};
  std::vector<std::string> refusals;
  while (played < options.Frames) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Also guards the subtraction below, which is unsigned: with 10 seconds allowed and 9.7 gone,
    // it gives 10 - 9 = 1 and can't wrap.
    if (options.Seconds && elapsed >= options.Seconds)
      break;
    const unsigned index = static_cast<unsigned>(runs.size());
    const std::uint64_t seed = runSeed(options.Seed, index);
    const fs::path journal = work / ("run-" + std::to_string(index) + ".journal");
    const fs::path log = work / ("run-" + std::to_string(index) + ".log");
    // A run ends by itself when the time is up: the game may sit on a screen the monkey rarely leaves.
    const unsigned left = options.Seconds ? std::max(1u, options.Seconds - static_cast<unsigned>(elapsed)) : 0;
    // The first run uses the copy made above. Without data attacks, all runs share that one copy.
    if (changesData && !runs.empty() && !copyData(options, data))
      break;
    // Damage is done at start-up: many short runs try more of it than a few long ones.
    const std::uint32_t frames =
        changesData ? std::min(options.Frames - played, DataRunFrames) : options.Frames - played;
    SRun run = play(options, program, data, journal, log, seed, frames, left);
    // Counts the frames reported, not those asked for: a run that last reported frame 300 of 1200
    // leaves the other 900 to later runs.
    played += run.Frames;
    events += run.Events;
    ++counts[static_cast<int>(run.Outcome)];
    // Each message is listed once, however many runs gave it; the count above still includes them
    // all.
    if (run.Outcome == EOutcome::Refused && std::find(refusals.begin(), refusals.end(), run.Detail) == refusals.end())
      refusals.push_back(run.Detail);
    if (run.Outcome != EOutcome::Clean && run.Outcome != EOutcome::Refused) {
      // A failed leak check keeps its files like a finding but doesn't affect the return value.
      if (run.Outcome != EOutcome::LeakCheckFailed)
        ++findings;
      fs::create_directories(options.Findings, error);
      const std::string stem = "run-" + std::to_string(index) + "-seed-" + std::to_string(seed);
      fs::copy_file(journal, fs::path(options.Findings) / (stem + ".journal"), fs::copy_options::overwrite_existing,
                    error);
      fs::copy_file(log, fs::path(options.Findings) / (stem + ".log"), fs::copy_options::overwrite_existing, error);
      // Has to happen before the journal is removed and before the next run replaces the data
      // copy.
      if (changesData)
        keepInputs(journal, data, fs::path(options.Findings) / (stem + ".inputs"));
      std::printf("monkey: run %u: %s at frame %u: %s\n", index, outcomeName(run.Outcome), run.Frames,
                  run.Detail.c_str());
      // The replay has no supervisor to read descriptor 3, so 3>&1 shows the reports on standard
      // output.
      std::printf("monkey:   kept %s/%s.journal and .log%s; replay it from a fresh copy of the data folder with\n"
                  "monkey:   %s --child --seed %llu --frames %u --journal replay.journal%s%s%s 3>&1\n",
                  options.Findings.c_str(), stem.c_str(), changesData ? " (and .inputs, the files it changed)" : "",
                  program.c_str(), static_cast<unsigned long long>(seed), frames,
                  options.Attacks != AttackInput ? " --attacks " : "",
                  options.Attacks != AttackInput ? attackNames(options.Attacks).c_str() : "",
                  options.KnownCases ? " --known-cases" : "");
      if (!options.DamageOnly.empty())
        std::printf("monkey:   (and --damage-only %s)\n", options.DamageOnly.c_str());
      std::fflush(stdout);
    }
    fs::remove(journal, error);
    fs::remove(log, error);
    runs.push_back(run);
    const auto stoppedEarly = [](const SRun& r) {
      return r.Frames == 0 && r.Outcome != EOutcome::Clean && r.Outcome != EOutcome::Refused;
    };
    // Runs without frames don't bring the loop nearer its goal, so a game that can't start would
    // be restarted without end. A clean or refused run breaks the row.
    if (runs.size() >= 3 && stoppedEarly(run) && stoppedEarly(runs[runs.size() - 2]) &&
        stoppedEarly(runs[runs.size() - 3])) {
      std::printf("monkey: three runs in a row ended before their first frame; stopping\n");
      break;
    }
  }
  fs::remove_all(work, error);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("monkey: %u frames in %zu runs of the game, %lu events, %.0f s (%.0f frames a second)\n", played,
              runs.size(), events, seconds, seconds > 0 ? played / seconds : 0.0);
  std::printf("monkey: %u crashes, %u hangs, %u exceptions, %u sanitizer reports (errors %u, leaks %u), "
              "%u other failed runs\n",
              counts[static_cast<int>(EOutcome::Crash)], counts[static_cast<int>(EOutcome::Hang)],
              counts[static_cast<int>(EOutcome::Exception)],
              counts[static_cast<int>(EOutcome::Sanitizer)] + counts[static_cast<int>(EOutcome::Leak)],
              counts[static_cast<int>(EOutcome::Sanitizer)], counts[static_cast<int>(EOutcome::Leak)],
              counts[static_cast<int>(EOutcome::Failed)]);
  if (counts[static_cast<int>(EOutcome::Refused)]) {
    std::printf("monkey: %u runs refused to start on their damaged data (not counted), saying:\n",
                counts[static_cast<int>(EOutcome::Refused)]);
    for (const std::string& refusal : refusals)
      std::printf("monkey:   %s\n", refusal.c_str());
  }
  if (counts[static_cast<int>(EOutcome::LeakCheckFailed)])
    std::printf("monkey: %u runs ended as they should, but the leak checker failed at their exit (not counted)\n",
                counts[static_cast<int>(EOutcome::LeakCheckFailed)]);
  // front and back need at least one run; the time limit or a stop before the first run can leave
  // none.
  if (!runs.empty()) {
    const SRun* longest = &runs.front();
    for (const SRun& run : runs)
      if (run.Frames > longest->Frames)
        longest = &run;
    std::printf("monkey: resident memory %.1f MB after the first start-up, %.1f MB at the end of the last run\n",
                megabytes(runs.front().StartKilobytes), megabytes(runs.back().EndKilobytes));
    std::printf("monkey: longest run, %u frames: %.1f MB after start-up, %.1f MB at frame 500, %.1f MB at its end\n",
                longest->Frames, megabytes(longest->StartKilobytes), megabytes(longest->WarmKilobytes),
                megabytes(longest->EndKilobytes));
  }
  // Having played no frame is not a success either: if every run was refused before its first
  // frame, the result is 1 even with no findings.
  return findings == 0 && played > 0 ? 0 : 1;
}

} // namespace monkey
