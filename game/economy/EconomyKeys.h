// The preference-store keys of money, vehicle ownership, the legacy workshop choices and the three
// achievement counters, in one place so every screen and rule spells them the same way. The data
// holder creates each of them with 0 on a first run.
#pragma once

#include <array>
#include <string>

namespace game::keys {

inline constexpr const char* Dinheiro = "Dinheiro";
inline constexpr const char* Suspension = "Suspension";
inline constexpr const char* WheelTransform = "WheelTransform";
inline constexpr const char* SomObject = "SomObject";
inline constexpr const char* SuspFixa = "SuspFixa";
inline constexpr const char* SuspMedia = "SuspMedia";
inline constexpr const char* SuspBaixa = "SuspBaixa";
inline constexpr const char* SuspOriginal = "SuspOriginal";
inline constexpr const char* UsarFixa = "UsarFixa";
inline constexpr const char* UsarMedia = "UsarMedia";
inline constexpr const char* UsarBaixa = "UsarBaixa";
inline constexpr const char* UsarOriginal = "UsarOriginal";
inline constexpr const char* Entregas = "Entregas";
inline constexpr const char* Multas = "Multas";
inline constexpr const char* Colisoes = "Colisoes";

inline constexpr int kVehicleCount = 15;

// "Carro1" … "Carro15": 1 when vehicle `n` was bought.
inline std::string carro(int n) {
    return "Carro" + std::to_string(n);
}

enum class KeyType { Int, Float };
struct KeyEntry {
    const char* name;
    KeyType type;
};

// Every key of the catalogue except the fifteen "CarroN" keys (see carro()).
inline constexpr std::array<KeyEntry, 15> kCatalogue{{
    {Dinheiro, KeyType::Float},
    {Suspension, KeyType::Float},
    {WheelTransform, KeyType::Int},
    {SomObject, KeyType::Int},
    {SuspFixa, KeyType::Float},
    {SuspMedia, KeyType::Float},
    {SuspBaixa, KeyType::Float},
    {SuspOriginal, KeyType::Float},
    {UsarFixa, KeyType::Float},
    {UsarMedia, KeyType::Float},
    {UsarBaixa, KeyType::Float},
    {UsarOriginal, KeyType::Float},
    {Entregas, KeyType::Int},
    {Multas, KeyType::Int},
    {Colisoes, KeyType::Int},
}};

}  // namespace game::keys
