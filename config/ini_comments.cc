// CTQMemoryIni: header comments and key comments by index and by name.
// (Appending comments is with the building operations.)
#include <utility>

#include "devedu/config.h"

namespace {

std::string CommentAt(const std::vector<std::string>& comments, unsigned commentID) {
  return commentID < comments.size() ? comments[commentID] : std::string();
}

bool EraseCommentAt(std::vector<std::string>& comments, unsigned commentID) {
  if (commentID >= comments.size()) return false;
  comments.erase(comments.begin() + commentID);
  return true;
}

}  // namespace

unsigned CTQMemoryIni::NumHeaderComments() const {
  return static_cast<unsigned>(headerComments.size());
}

std::string CTQMemoryIni::HeaderComment(unsigned commentID) const {
  return CommentAt(headerComments, commentID);
}

std::string CTQMemoryIni::HeaderComment(unsigned commentID) {
  return std::as_const(*this).HeaderComment(commentID);
}

bool CTQMemoryIni::DeleteHeaderComment(unsigned commentID) {
  return EraseCommentAt(headerComments, commentID);
}

void CTQMemoryIni::DeleteHeaderComments() { headerComments.clear(); }

unsigned CTQMemoryIni::NumKeyComments(unsigned keyID) const {
  return keyID < keys.size() ? static_cast<unsigned>(keys[keyID].comments.size()) : 0;
}

unsigned CTQMemoryIni::NumKeyComments(std::string keyname) const {
  int keyID = FindKey(std::move(keyname));
  return keyID == -1 ? 0 : NumKeyComments(static_cast<unsigned>(keyID));
}

std::string CTQMemoryIni::KeyComment(unsigned keyID, unsigned commentID) const {
  return keyID < keys.size() ? CommentAt(keys[keyID].comments, commentID) : std::string();
}

std::string CTQMemoryIni::KeyComment(unsigned keyID, unsigned commentID) {
  return std::as_const(*this).KeyComment(keyID, commentID);
}

std::string CTQMemoryIni::KeyComment(std::string keyname, unsigned commentID) const {
  int keyID = FindKey(std::move(keyname));
  return keyID == -1 ? std::string() : KeyComment(static_cast<unsigned>(keyID), commentID);
}

std::string CTQMemoryIni::KeyComment(std::string keyname, unsigned commentID) {
  return std::as_const(*this).KeyComment(std::move(keyname), commentID);
}

bool CTQMemoryIni::DeleteKeyComment(unsigned keyID, unsigned commentID) {
  return keyID < keys.size() && EraseCommentAt(keys[keyID].comments, commentID);
}

bool CTQMemoryIni::DeleteKeyComment(std::string keyname, unsigned commentID) {
  int keyID = FindKey(std::move(keyname));
  return keyID != -1 && DeleteKeyComment(static_cast<unsigned>(keyID), commentID);
}

bool CTQMemoryIni::DeleteKeyComments(unsigned keyID) {
  if (keyID >= keys.size()) return false;
  keys[keyID].comments.clear();
  return true;
}

bool CTQMemoryIni::DeleteKeyComments(std::string keyname) {
  int keyID = FindKey(std::move(keyname));
  return keyID != -1 && DeleteKeyComments(static_cast<unsigned>(keyID));
}
