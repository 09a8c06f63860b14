#pragma once

#include <string>
#include <vector>

#include "model/paths.hpp"
#include "model/read_report.hpp"

namespace tessarim {

struct Model;
class Ui;
class SettingsStore;
class Clock;
class FileSource;
FileSource& systemFiles();
class ProcessRunner;
ProcessRunner& systemProcesses();

// The files a session wrote and those it failed to write, in order, by the names the user was
// shown: a batch run reports them, and tells a command that failed from one that did its work.
struct WriteLog {
  std::vector<std::string> written;
  std::vector<std::string> failed;
};

// What becomes of a document that lost content while loading when something would write it.
enum class LostContent {
  ask,     // the user is told what would be lost and decides
  refuse,  // nobody can answer (a batch run): it is never written, by any command
};

// What a command works with: the model, the repository folder its names are relative to, and
// the seams to the user and the platform.
struct Session {
  Session(Model& m, RepositoryFolder& r, Ui& u, SettingsStore& s, Clock& c,
          FileSource& f = systemFiles(), ProcessRunner& p = systemProcesses())
      : model(m), repository(r), ui(u), store(s), clock(c), files(f), processes(p) {}

  // The same seams over another model: a document is read into a model of its own.
  Session over(Model& other) const {
    Session s{other, repository, ui, store, clock, files, processes};
    s.lostContent = lostContent;
    s.listener = listener;
    return s;
  }

  // Where readers tell what they met: the user, unless someone listens in their place.
  ReadReport& reads() { return listener ? *listener : shown; }

  Model& model;
  RepositoryFolder& repository;
  Ui& ui;
  SettingsStore& store;
  Clock& clock;
  FileSource& files;         // where readers find the files a document names
  ProcessRunner& processes;  // where the repository script runs
  LostContent lostContent = LostContent::ask;
  WriteLog writes;
  ReadReport* listener = nullptr;
  ShownReadReport shown{ui};
};

}  // namespace tessarim
