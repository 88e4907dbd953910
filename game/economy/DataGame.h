// The game's data that outlives scenes: the money balance in reais (`Result`, may go negative), which
// of the fifteen vehicles are owned, the dealership's shown vehicle and a few legacy workshop choices.
// It is one process-wide record, read and written as DataGame::Result by every rule that moves money.
//
// The data holder is a scene object tagged "DATA" carrying the DataGame component. When it is created it
// removes an older holder brought along from a previous scene and marks itself to survive scene loads;
// when it starts it fills the record from the preference store, creating every missing key with 0. It
// saves the balance whenever it changes, so a purchase or a prize made where no payout holder runs is
// kept too.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
class PrefStore;
}

namespace game {

// The fields in declaration order; `CarroN` are derived by the dealership from `CarroNFloat`, the
// reserved `Fixa` … `UsarOriginal` flags are read by nobody.
struct DataGameRecord {
    float SuspensionRear = 0.0f;
    float SuspensionFront = 0.0f;
    float Result = 0.0f;
    int RodasIndex = 0;
    int IndexCaixas = 0;
    int SelectionIndexCar = 0;
    bool Carro1 = false;
    bool Carro2 = false;
    bool Carro3 = false;
    bool Carro4 = false;
    bool Carro5 = false;
    bool Carro6 = false;
    bool Carro7 = false;
    bool Carro8 = false;
    bool Carro9 = false;
    bool Carro10 = false;
    bool Carro11 = false;
    bool Carro12 = false;
    bool Carro13 = false;
    bool Carro14 = false;
    bool Carro15 = false;
    float Carro1Float = 0.0f;
    float Carro2Float = 0.0f;
    float Carro3Float = 0.0f;
    float Carro4Float = 0.0f;
    float Carro5Float = 0.0f;
    float Carro6Float = 0.0f;
    float Carro7Float = 0.0f;
    float Carro8Float = 0.0f;
    float Carro9Float = 0.0f;
    float Carro10Float = 0.0f;
    float Carro11Float = 0.0f;
    float Carro12Float = 0.0f;
    float Carro13Float = 0.0f;
    float Carro14Float = 0.0f;
    float Carro15Float = 0.0f;
    bool Fixa = false;
    bool Media = false;
    bool Baixa = false;
    bool Original = false;
    float FixaFloat = 0.0f;
    float MediaFloat = 0.0f;
    float BaixaFloat = 0.0f;
    float OriginalFloat = 0.0f;
    bool UsarFixa = false;
    bool UsarMedia = false;
    bool UsarBaixa = false;
    bool UsarOriginal = false;
    float UsarFixaFloat = 0.0f;
    float UsarMediaFloat = 0.0f;
    float UsarBaixaFloat = 0.0f;
    float UsarOriginalFloat = 0.0f;
};
RV_DESCRIBE(DataGameRecord) {
    RV_FIELD(SuspensionRear);
    RV_FIELD(SuspensionFront);
    RV_FIELD(Result);
    RV_FIELD(RodasIndex);
    RV_FIELD(IndexCaixas);
    RV_FIELD(SelectionIndexCar);
    RV_FIELD(Carro1);
    RV_FIELD(Carro2);
    RV_FIELD(Carro3);
    RV_FIELD(Carro4);
    RV_FIELD(Carro5);
    RV_FIELD(Carro6);
    RV_FIELD(Carro7);
    RV_FIELD(Carro8);
    RV_FIELD(Carro9);
    RV_FIELD(Carro10);
    RV_FIELD(Carro11);
    RV_FIELD(Carro12);
    RV_FIELD(Carro13);
    RV_FIELD(Carro14);
    RV_FIELD(Carro15);
    RV_FIELD(Carro1Float);
    RV_FIELD(Carro2Float);
    RV_FIELD(Carro3Float);
    RV_FIELD(Carro4Float);
    RV_FIELD(Carro5Float);
    RV_FIELD(Carro6Float);
    RV_FIELD(Carro7Float);
    RV_FIELD(Carro8Float);
    RV_FIELD(Carro9Float);
    RV_FIELD(Carro10Float);
    RV_FIELD(Carro11Float);
    RV_FIELD(Carro12Float);
    RV_FIELD(Carro13Float);
    RV_FIELD(Carro14Float);
    RV_FIELD(Carro15Float);
    RV_FIELD(Fixa);
    RV_FIELD(Media);
    RV_FIELD(Baixa);
    RV_FIELD(Original);
    RV_FIELD(FixaFloat);
    RV_FIELD(MediaFloat);
    RV_FIELD(BaixaFloat);
    RV_FIELD(OriginalFloat);
    RV_FIELD(UsarFixa);
    RV_FIELD(UsarMedia);
    RV_FIELD(UsarBaixa);
    RV_FIELD(UsarOriginal);
    RV_FIELD(UsarFixaFloat);
    RV_FIELD(UsarMediaFloat);
    RV_FIELD(UsarBaixaFloat);
    RV_FIELD(UsarOriginalFloat);
}

class DataGame : public engine::Component {
    RV_COMPONENT(DataGame)
  public:
    // The one record of the process; every field starts at zero.
    static inline DataGameRecord data{};
    static inline float& SuspensionRear = data.SuspensionRear;
    static inline float& SuspensionFront = data.SuspensionFront;
    static inline float& Result = data.Result;
    static inline int& RodasIndex = data.RodasIndex;
    static inline int& IndexCaixas = data.IndexCaixas;
    static inline int& SelectionIndexCar = data.SelectionIndexCar;
    static inline bool& Carro1 = data.Carro1;
    static inline bool& Carro2 = data.Carro2;
    static inline bool& Carro3 = data.Carro3;
    static inline bool& Carro4 = data.Carro4;
    static inline bool& Carro5 = data.Carro5;
    static inline bool& Carro6 = data.Carro6;
    static inline bool& Carro7 = data.Carro7;
    static inline bool& Carro8 = data.Carro8;
    static inline bool& Carro9 = data.Carro9;
    static inline bool& Carro10 = data.Carro10;
    static inline bool& Carro11 = data.Carro11;
    static inline bool& Carro12 = data.Carro12;
    static inline bool& Carro13 = data.Carro13;
    static inline bool& Carro14 = data.Carro14;
    static inline bool& Carro15 = data.Carro15;
    static inline float& Carro1Float = data.Carro1Float;
    static inline float& Carro2Float = data.Carro2Float;
    static inline float& Carro3Float = data.Carro3Float;
    static inline float& Carro4Float = data.Carro4Float;
    static inline float& Carro5Float = data.Carro5Float;
    static inline float& Carro6Float = data.Carro6Float;
    static inline float& Carro7Float = data.Carro7Float;
    static inline float& Carro8Float = data.Carro8Float;
    static inline float& Carro9Float = data.Carro9Float;
    static inline float& Carro10Float = data.Carro10Float;
    static inline float& Carro11Float = data.Carro11Float;
    static inline float& Carro12Float = data.Carro12Float;
    static inline float& Carro13Float = data.Carro13Float;
    static inline float& Carro14Float = data.Carro14Float;
    static inline float& Carro15Float = data.Carro15Float;
    static inline bool& Fixa = data.Fixa;
    static inline bool& Media = data.Media;
    static inline bool& Baixa = data.Baixa;
    static inline bool& Original = data.Original;
    static inline float& FixaFloat = data.FixaFloat;
    static inline float& MediaFloat = data.MediaFloat;
    static inline float& BaixaFloat = data.BaixaFloat;
    static inline float& OriginalFloat = data.OriginalFloat;
    static inline bool& UsarFixa = data.UsarFixa;
    static inline bool& UsarMedia = data.UsarMedia;
    static inline bool& UsarBaixa = data.UsarBaixa;
    static inline bool& UsarOriginal = data.UsarOriginal;
    static inline float& UsarFixaFloat = data.UsarFixaFloat;
    static inline float& UsarMediaFloat = data.UsarMediaFloat;
    static inline float& UsarBaixaFloat = data.UsarBaixaFloat;
    static inline float& UsarOriginalFloat = data.UsarOriginalFloat;

    // "DATA"-tagged objects found when this holder was created.
    std::vector<engine::GameObject*> Datas;

    // `CarroNFloat` / `CarroN` for n = 1 … 15; null outside that range.
    static float* carroFloat(int n);
    static bool* carro(int n);

    // Fills the record from `store` in the fixed key order, writing 0 under every missing key.
    static void load(engine::PrefStore& store);
    // True once some holder loaded the record in this process: only then is `Result` the player's
    // balance and safe to write back.
    static bool isLoaded() { return loaded_; }
    // Writes the balance under "Dinheiro" if the record was loaded (an unchanged value costs nothing).
    static void saveBalance(engine::PrefStore& store);
    // Back to the state of a new process (tests).
    static void reset();

    void onCreate() override;
    void onStart() override;
    void onAfterFrame() override;

  private:
    static inline bool loaded_ = false;
};
RV_DESCRIBE(DataGame) {
    RV_BASE(engine::Component);
    RV_FIELD(Datas);
}

// The creation step both holder components share: finds every "DATA" object, removes the first one
// found when there are several, and marks `holder` to survive scene loads.
void createDataHolder(engine::Component& holder, std::vector<engine::GameObject*>& datas);

}  // namespace game
