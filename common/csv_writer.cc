/*
 * Builds CSV text by appending to a string that the caller owns. Every cell method first calls
 * separate(), which puts a comma before each cell but the first of a row, and end_row() resets
 * that state. Text cells are quoted and guarded; the other kinds are appended unchanged, and the
 * free functions share the same helpers.
 */
#include "common/csv_writer.h"

#include <charconv>

namespace common {

namespace {

// What a spreadsheet reads as the start of a formula (TAB and CR as well, which some of
// them skip before looking).
bool starts_formula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

bool needs_quotes(std::string_view text) {
  for (char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void append_text_cell(std::string& out, std::string_view text) {
  const bool quoted = needs_quotes(text);
  if (quoted) out += '"';
  // The guard goes inside the quotes, after the opening one, so that it is part of the cell's
  // value: "=1,2" becomes "'=1,2" with its quotes around it.
  if (starts_formula(text)) out += '\'';
  if (!quoted) {
    out += text;
    return;
  }
  for (char c : text) {
    // A quote inside is written twice: 6.5" becomes 6.5"" within the quoted cell.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_shortest(std::string& out, float value) {
  // Room to spare: a single needs at most 9 significant digits besides sign, point and exponent.
  // to_chars writes no closing NUL, so the length comes from result.ptr.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

void CsvWriter::separate() {
  if (row_started_) out_ += ',';
  row_started_ = true;
}

void CsvWriter::text(std::string_view text) {
  separate();
  append_text_cell(out_, text);
}

void CsvWriter::number(float value) {
  separate();
  append_shortest(out_, value);
}

void CsvWriter::number(long value) {
  separate();
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void CsvWriter::number_text(std::string_view text) {
  separate();
  out_ += text;
}

void CsvWriter::cell(std::string_view csv_form) {
  separate();
  out_ += csv_form;
}

void CsvWriter::end_row() {
  out_ += "\r\n";
  row_started_ = false;
}

std::string csv_text_cell(std::string_view text) {
  std::string out;
  append_text_cell(out, text);
  return out;
}

std::string shortest_text(float value) {
  std::string text;
  append_shortest(text, value);
  return text;
}

}  // namespace common
