// The preference-store keys of the player profile, and the stages of the shared "id" key: 1 once the
// player's name was confirmed, 3 once the company's name was confirmed too.
#pragma once

namespace game::keys {

inline constexpr const char* NomePlayer = "NomePlayer";
inline constexpr const char* NomeEmpresa = "NomeEmpresa";
inline constexpr const char* id = "id";
inline constexpr const char* SexoDoJogador = "SexoDoJogador";

inline constexpr int kStageName = 1;
inline constexpr int kStageCompany = 3;

}  // namespace game::keys
