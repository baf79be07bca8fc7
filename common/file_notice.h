#ifndef COMMON_FILE_NOTICE_H_
#define COMMON_FILE_NOTICE_H_

#include <string_view>

namespace common {

/// Says on standard error, in one line, that a data file could not be opened: its name,
/// the folder it was looked for in, why, and where the shipped copies are, e.g.
///   spcalc: RIFLE.DAT: cannot be opened in /home/me (No such file or directory); the
///   shipped data files are in /usr/local/share/stopcalc/data (make run copies them)
/// The screen shows its own message (FILE NOT FOUND, Error 53) as ever: while standard
/// error is the terminal the program draws on, the line is kept until the program ends,
/// once for each name. Bytes that are not printable are written as \xNN. Only in a
/// program that runs in the program frame (begin_file_notes); the command-line tools
/// have messages of their own.
void note_unopened_file(std::string_view name, int error);

/// The program frame: the name the notes begin with, and the end of the program, where the
/// notes kept back are written.
void begin_file_notes(std::string_view program);
void end_file_notes();

}  // namespace common

#endif  // COMMON_FILE_NOTICE_H_
