#pragma once
// The tags that contacts are told apart by; case-sensitive, compared whole.

namespace zv::Tags {

// Aliens: a bullet kills them for a point; touching one costs the dragon a life.
inline constexpr const char* Enemy = "Enemy";
// Alien bullets: shot down for no point; touching one costs the dragon a life.
inline constexpr const char* EnemyBullet = "EnemyBullet";
// A hazard of the scene: costs a life at every new touch and stays.
inline constexpr const char* Base = "Base";
// Coins: collected for one coin.
inline constexpr const char* Coin1 = "Coin1";
// Life pick-ups: one life back, up to the cap.
inline constexpr const char* Life = "Life";
// Power-up pick-ups: the dragon's next fire pattern.
inline constexpr const char* PowerBullet = "PowerBullet";
// A finish object: completes the level once, on a 3D contact.
inline constexpr const char* levelend = "levelend";
// What the dragon becomes once the level is won: nothing reacts to it.
inline constexpr const char* Untagged = "Untagged";

}  // namespace zv::Tags
