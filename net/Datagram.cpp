/*
 * Fills the fixed-size datagram and checks the lobby records that arrive in its payload. The two
 * checkers first force a terminator into the name, then stop at the first number outside its
 * range, so a false result carries one reason. They leave the numbers as received.
 */
#include "net/Datagram.h"

#include <algorithm>

void Datagram::Set(uint16_t id, const void* payload, int length) {
  std::memset(Bytes, 0, sizeof Bytes);
  Bytes[0] = static_cast<uint8_t>(id & 0xFF);
  Bytes[1] = static_cast<uint8_t>(id >> 8);
  // A negative length becomes 0 and 200 becomes 128, so the copy cannot run past Bytes.
  length = std::clamp(length, 0, DatagramPayloadSize);
  if (payload && length) std::memcpy(Bytes + 2, payload, static_cast<size_t>(length));
}

namespace {
bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}
}  // namespace

bool CheckHostInfo(HostInfo& info, std::string* why) {
  info.Name[sizeof info.Name - 1] = 0;
  if (!In(info.Portrait, 1, 7)) return Fail(why, "portrait out of range");
  if (!In(info.Raketka, 0, 12)) return Fail(why, "racket out of range");
  if (!In(info.Rang, 0, 4)) return Fail(why, "rank out of range");
  if (!In(info.Court, 1, 13)) return Fail(why, "court out of range");
  if (!In(info.SceneryX, -1, 1) || !In(info.SceneryZ, -1, 1) || !In(info.SceneryEnd, -1, 1))
    return Fail(why, "scenery sign out of range");
  if (!In(info.FirstServer, 1, 2)) return Fail(why, "first server out of range");
  if (!In(info.Sets, 1, 3)) return Fail(why, "sets out of range");
  if (!In(info.Points, 1, 100)) return Fail(why, "points out of range");
  bool seen[7] = {};
  for (int32_t p : info.PictureOrder) {
    // The range test has to come first because p indexes seen. An order starting 1, 2, 3, 2 fails
    // at the second 2.
    if (!In(p, 1, 6) || seen[p]) return Fail(why, "picture order is not part of a permutation of 1..6");
    seen[p] = true;
  }
  return true;
}

bool CheckJoinRequest(JoinRequest& request, std::string* why) {
  request.Name[sizeof request.Name - 1] = 0;
  if (!In(request.Picture, 0, 6)) return Fail(why, "portrait out of range");
  if (!In(request.Raketka, 0, 12)) return Fail(why, "racket out of range");
  if (!In(request.Rang, 0, 4)) return Fail(why, "rank out of range");
  return true;
}

void CopyName(char* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  // The memset supplies the terminator that strncpy omits for a long text. With size 0, size - 1
  // would wrap to a huge count.
  if (text && size) std::strncpy(out, text, size - 1);
}

std::string AddressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}
