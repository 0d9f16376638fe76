#pragma once

// Fixed identity of the application; the same in every build profile.
namespace korvath::identity {

inline constexpr char kIdentifier[] = "com.vrenn.korvath.beta";
inline constexpr char kProductName[] = "Korvath";
inline constexpr char kVersion[] = KORVATH_VERSION;
inline constexpr char kDeepLinkScheme[] = "korvath";
inline constexpr char kMainWindowLabel[] = "main";

}  // namespace korvath::identity
