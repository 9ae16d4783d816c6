// The wire form of every network message, lobby or match: one UDP datagram of exactly 130
// bytes, a little-endian uint16 message id followed by a 128-byte payload whose bytes past
// the message's own fields are zero. The lobby's records travel inside that payload.
//
// The protocol has no authentication: it is meant for a trusted local network. What is
// checked is that a datagram cannot hurt the receiver: its exact size, the terminators of
// its texts and the range of every number that is used as an index or stored.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/winsock/winsock.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records travel as little-endian memory images");

constexpr int DatagramSize = 130;
constexpr int DatagramPayloadSize = 128;
constexpr int GamePort = 16688;  // 0x41 0x30 in network byte order

enum NetMessageId : uint16_t {
  // session (lobby)
  RM_END_SESSION = 0,
  RM_JOIN = 1,
  RM_HOST_NAME = 2,
  RM_HOST_IS_BUSY = 3,
  // match
  RM_ALIVE = 4,
  RM_RACKET = 5,
  RM_BALL_FRAME = 6,
  RM_SERVE = 7,
  RM_SCORE = 8,
  RM_YOUR_HIT = 9,
  RM_HIT_BALL = 16,
  RM_MARK = 17,
  RM_RALLY = 18,
  RM_TABLE_SOUND = 19,
  RM_RACKET_SOUND = 20,
  RM_BALL_VELOCITY = 21,
  RM_LEAVE = 22,
  RM_BONUS3_COINS = 23,
  RM_BONUS3_SOUND = 24,
  RM_BONUS12_FLAG = 25,
  RM_BONUS8_NET = 32,
  RM_BONUS10_PIECE = 33,
  RM_BONUS2_TOKEN = 34,
  RM_BONUS2_TAKEN = 35,
  RM_BONUS6_WHIRL = 36,
  RM_BONUS9_BARRIER = 37,
  RM_BONUS9_SOUND = 38,
  RM_BONUS4_TARGETS = 39,
  RM_BONUS4_HIT = 40,
  RM_BONUS11_TILE = 41,
  RM_BONUS11_SOUND = 48,
  RM_BONUS5_SOUND = 49,
  RM_BONUS7_FANS = 50,
  RM_BONUS1_LID = 51,
  RM_BONUS1_SOUND = 52,
  RM_BONUS1_STOP = 53,
  RM_RACKET_RESET = 64,
  RM_REFERY = 65,
  RM_CHAT = 66,
};

struct Datagram {
  uint8_t Bytes[DatagramSize];

  uint16_t Id() const { return static_cast<uint16_t>(Bytes[0] | (Bytes[1] << 8)); }
  uint8_t* Payload() { return Bytes + 2; }
  const uint8_t* Payload() const { return Bytes + 2; }
  // Zeroes the whole datagram, then writes the id and the first length payload bytes.
  void Set(uint16_t id, const void* payload, int length);
};
static_assert(sizeof(Datagram) == DatagramSize, "wire size");

// The host's description, sent in answer to a client's broadcast (all int32).
struct HostInfo {
  char Name[52];          // host player's name, zero-terminated
  int32_t Portrait;       // portrait number + 1 (1..7)
  int32_t Raketka;        // racket skin 0..12
  int32_t Rang;           // rank 0..4 (the list's icon)
  int32_t Court;          // court + 1 (1..13): the settings' GameSelection
  int32_t SceneryX;       // hall signs -1, 0 or 1
  int32_t SceneryZ;
  int32_t SceneryEnd;
  int32_t FirstServer;    // 1 or 2
  int32_t Sets;           // 1..3
  int32_t Points;         // 1..100
  int32_t PictureOrder[5];  // the first five of a permutation of 1..6
};
static_assert(sizeof(HostInfo) == 112, "wire size");

// The payload of a client's join request.
struct JoinRequest {
  char Name[52];          // the client's name, cut to 51 characters
  int32_t Picture;        // portrait 0..6
  int32_t Raketka;        // racket skin 0..12
  int32_t Rang;           // rank 0..4
  uint8_t Zero[48];
};
static_assert(sizeof(JoinRequest) == 112, "wire size");

// One entry of a session's host list: the sender and its description.
struct HostRecord {
  sockaddr_in Address;
  HostInfo Info;
};
static_assert(sizeof(HostRecord) == 128, "IPv4 address and description");

// Both force the name's terminator, then check every number against the range the game can
// use. False with the reason in why when a value is out of range.
bool CheckHostInfo(HostInfo& info, std::string* why);
bool CheckJoinRequest(JoinRequest& request, std::string* why);

// Copies at most size - 1 bytes of text and a terminator, zero-filling the rest.
void CopyName(char* out, size_t size, const char* text);
// The same IPv4 address (ports are not compared).
inline bool SameHost(const sockaddr_in& a, const sockaddr_in& b) { return a.sin_addr.s_addr == b.sin_addr.s_addr; }
std::string AddressText(const sockaddr_in& address);
