// The driving HUD of the player's truck, on the truck next to its vehicle controller: speed, gear and fuel
// readouts with the low-fuel warning, the function buttons (interior light, wipers, free-look camera,
// weather menu (the presets are the weather part this component is built on), towing, mirror and camera
// adjustment, hide HUD, camera cycle), the swap between the driving HUD and the on-foot HUD, towing the truck
// back to the garage and boarding the ferry.
//
// Every referenced widget or object may be missing from a scene; that part of the HUD is then left out.
//
// A few things differ from the plain reading of the rules, because the plain reading misbehaves:
//   - the driving / on-foot swap follows the truck's real control state (the player got in or out), not
//     every release of the enter key, which also happens when nothing could be entered;
//   - fuel bars fill by the tank's capacity and the fuel texts read litres;
//   - the camera key switches the vehicle's own cameras when it has any (the scene controller does that);
//     the HUD's camera list is cycled only for a vehicle without cameras of its own, so one press never
//     switches two cameras;
//   - the ferry carries the truck by the contact with its moving deck (a dynamic body parented to a moving
//     object would be left behind or thrown); boarding holds the truck with its hand brake, and leaving
//     releases it, so the truck drives off under its own power;
//   - a towed truck arrives at rest, not with the speed it had where it was picked up.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/input/Button.h"
#include "engine/input/Image.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/input/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "game/vehicle/RodoVehicleController.h"
#include "game/world/WeatherOperations.h"

namespace game {

class Vehicle_Funcoes : public engine::Component, public WeatherOperations {
    RV_COMPONENT(Vehicle_Funcoes)
  public:
    // Vehicle.
    RodoVehicleController* Controlador = nullptr;

    // Readouts.
    engine::Text* TextoVelocidade = nullptr;
    engine::Text* TextoVelocidade2 = nullptr;
    engine::Text* TextoMarchas = nullptr;

    // Fuel: seven texts and seven bars (each screen layout has its own).
    engine::Text* TextoFuel = nullptr;
    engine::Text* TextoFuel1 = nullptr;
    engine::Text* TextoFuel2 = nullptr;
    engine::Text* TextoFuel3 = nullptr;
    engine::Text* TextoFuel4 = nullptr;
    engine::Text* TextoFuel5 = nullptr;
    engine::Text* TextoFuel6 = nullptr;
    engine::Image* Barra_Combustível = nullptr;
    engine::Image* Barra_Combustível1 = nullptr;
    engine::Image* Barra_Combustível2 = nullptr;
    engine::Image* Barra_Combustível3 = nullptr;
    engine::Image* Barra_Combustível4 = nullptr;
    engine::Image* Barra_Combustível5 = nullptr;
    engine::Image* Barra_Combustível6 = nullptr;
    float CurrentFuel = 0.0f;  // litres, as last read from the vehicle

    // Low-fuel warning: shown for five seconds each time the fuel drops to 15 litres or below.
    engine::GameObject* ExibirAvisoFuel = nullptr;
    bool JaAvisou = false;

    engine::Slider* SliderSensibilidade = nullptr;

    engine::AudioSource* SomFreio = nullptr;
    engine::AudioSource* SomMarcha = nullptr;
    engine::AudioSource* SomCliqueMouse = nullptr;

    engine::Light* LuzInterna = nullptr;
    bool EstadoLuz = false;

    engine::Animator* ObjLimpadores = nullptr;
    engine::GameObject* VidroSecoLimpador = nullptr;
    bool EstadoLimpador = true;
    // The wheel material the dirt and washing zones change, and the clean look it gets at every start.
    engine::MaterialAsset* Roda = nullptr;
    std::string RodaLimpa;

    engine::GameObject* InteriorAgua = nullptr;

    // Cameras.
    std::vector<engine::Camera*> cameras;
    int currentCameraIndex = 0;
    engine::GameObject* CameraLivre = nullptr;
    engine::GameObject* CamerasVeh = nullptr;
    engine::GameObject* CameraCaraio = nullptr;

    // Panels.
    engine::GameObject* TelaCamInt = nullptr;
    engine::GameObject* TelaRetrovisor = nullptr;
    engine::GameObject* CanvasTempo = nullptr;
    engine::GameObject* CanvasPlayer = nullptr;

    // Buttons.
    engine::Button* Saldo = nullptr;
    engine::Button* Extrato = nullptr;
    engine::Button* Emprestimo = nullptr;
    engine::Button* Sair = nullptr;
    engine::Button* VoltaExtrato = nullptr;
    engine::Button* VoltaEmprestimo = nullptr;
    engine::Button* VoltaSaldo = nullptr;
    engine::Button* Guincho = nullptr;
    engine::Button* DesativaGuinho = nullptr;
    engine::Button* Guinchar = nullptr;
    engine::Button* CamLivre = nullptr;
    engine::Button* LogoVolta = nullptr;
    engine::Button* Cima = nullptr;
    engine::Button* Baixo = nullptr;
    engine::Button* Esquerda = nullptr;
    engine::Button* Direita = nullptr;
    engine::Button* OcultaSetas = nullptr;
    engine::Button* AtivaSetas = nullptr;
    engine::Button* Limpadores = nullptr;
    engine::Button* BLuzInterna = nullptr;
    engine::Button* Pause = nullptr;
    engine::Button* DiaeNoite = nullptr;
    engine::Button* Fecha = nullptr;
    engine::Button* MSol = nullptr;
    engine::Button* MNoite = nullptr;
    engine::Button* MChuva = nullptr;
    engine::Button* MNoiteChuva = nullptr;
    engine::Button* Oculta = nullptr;
    engine::Button* Ativa = nullptr;
    engine::Button* Cameraaa = nullptr;
    engine::Button* AjusteRetrovisor = nullptr;
    engine::Button* FechaRetrovisor = nullptr;
    engine::Button* AjusteCameraInterna = nullptr;
    engine::Button* FechaCamInt = nullptr;

    // On-screen driving controls (they take touches while enabled).
    engine::Image* StartEngine = nullptr;
    engine::Image* Farol = nullptr;
    engine::Image* Buzina = nullptr;
    engine::Image* LuzEsq = nullptr;
    engine::Image* LuzDir = nullptr;
    engine::Image* Blinkers = nullptr;
    engine::Image* SairCaminhao = nullptr;
    engine::Image* ButtonGPS = nullptr;
    engine::Image* GearsButton = nullptr;
    engine::Image* GearsUp = nullptr;
    engine::Image* GearsDown = nullptr;
    engine::Image* ArCondicionadoOFF = nullptr;
    engine::Image* ArCondicionadoON = nullptr;
    engine::Image* Radio = nullptr;
    engine::Image* LevantaEixo = nullptr;
    engine::Image* AbaixaEixo = nullptr;

    // Pedals, turn-signal arrows and steering wheel: their colour shows whether they are live.
    engine::Image* Acelerador = nullptr;
    engine::Image* Brake = nullptr;
    engine::Image* SetaEsq = nullptr;
    engine::Image* SetaDir = nullptr;
    engine::Image* Volante = nullptr;
    engine::Color CorDoBotaoAtivo{1, 1, 1, 1};
    engine::Color CorDoBotaoPorra{1, 1, 1, 0.3f};

    engine::GameObject* NumberGPS = nullptr;
    engine::GameObject* GPS = nullptr;

    // The trailer preset written by CarretaEngatada.
    float VehicleMass = 0.0f;
    float EngineTorque = 0.0f;
    float SpeedTorque = 0.0f;

    // Towing and the ferry.
    engine::Transform* Caminhão = nullptr;
    engine::Transform* MotoristaTruck = nullptr;
    engine::Transform* Balsa = nullptr;
    engine::Transform* BalsaIlha = nullptr;
    engine::Vector3 Garagem;
    float TempoCarregamento = 3.0f;  // s
    engine::GameObject* TelaGuincho = nullptr;
    engine::GameObject* TelaGuinchoCarregamento = nullptr;
    engine::GameObject* Carreta1 = nullptr;
    engine::GameObject* Carreta2 = nullptr;
    engine::GameObject* Carreta3 = nullptr;
    engine::GameObject* Carreta4 = nullptr;
    engine::GameObject* Carreta5 = nullptr;
    engine::GameObject* Carreta6 = nullptr;
    engine::GameObject* Carreta7 = nullptr;

    static constexpr float kLowFuelLiters = 15.0f;
    static constexpr float kWarningSeconds = 5.0f;
    static constexpr float kWaterEffectKMh = 3.0f;
    static constexpr float kTowFee = 1500.0f;

    void SomClique();
    void LigaLimpador();
    void LigaLuzInt();
    void AtivaCameraLivre();
    void DesativaCameraLivre();
    void OcultaSetasCam();
    void AtivaSetasCam();
    void AbreTempo();
    void FechaTempo();
    void OcultaCena();
    void AtivaCena();
    void AbreAjusteRetrovisor();
    void FechaAjusteRetrovisor();
    void AbreAjusteCamera();
    void FechaAjusteCamera();
    void CarretaEngatada();
    // The camera button and the camera key: the vehicle's next camera, or the HUD's own list.
    void TrocaCamera();

    void AtivaGuincho();
    void DesativaGuincho();
    void GuincharVeiculo();

    void Balsaa();
    void BalsaVolta();
    void SaiBalsa();
    void SaiBalsaIlha();
    // The ferry the truck is aboard (`Balsa` or `BalsaIlha`), or null on land.
    engine::Transform* aboard() const { return aboard_; }

    void onStart() override;
    void onFrame() override;
    void onAfterFrame() override;

    // The texts the readouts show for a value (also what the tests read).
    static std::string gearText(int gear);
    static std::string speedText(float kmh);
    static std::string fuelText(float liters);
    // Fill of a fuel bar: litres over the tank's capacity, 0 … 1.
    static float fuelFill(float liters, int capacityInLiters);

  private:
    void wireButtons();
    void setControls(bool enabled);
    void showFunctions(bool on);
    void colourPedals(const engine::Color& c);
    void flipDrivingHud();
    void cycleOwnCameras();
    void board(engine::Transform* ferry);
    void leaveFerry();
    engine::Coroutine fuelWarning();
    engine::Coroutine towLoading(float seconds);
    // The bodies hitched to `truck` by a joint, directly or through another hitched body, each with the
    // body that pulls it and where its joint's pin sits in that body's space.
    struct Hitched {
        engine::Rigidbody* body;
        engine::Rigidbody* by;
        engine::Vector3 hitch;
        engine::Vector3 anchor;
    };
    std::vector<Hitched> hitchedTo(engine::Rigidbody* truck);

    bool driving_ = false;
    bool drivingKnown_ = false;
    engine::Transform* aboard_ = nullptr;
    bool brakedForFerry_ = false;
};
RV_DESCRIBE(Vehicle_Funcoes) {
    RV_BASE(engine::Component);
    RV_BASE(WeatherOperations);
    RV_FIELD(Controlador);
    RV_FIELD(TextoVelocidade);
    RV_FIELD(TextoVelocidade2);
    RV_FIELD(TextoMarchas);
    RV_FIELD(TextoFuel);
    RV_FIELD(TextoFuel1);
    RV_FIELD(TextoFuel2);
    RV_FIELD(TextoFuel3);
    RV_FIELD(TextoFuel4);
    RV_FIELD(TextoFuel5);
    RV_FIELD(TextoFuel6);
    RV_FIELD(Barra_Combustível);
    RV_FIELD(Barra_Combustível1);
    RV_FIELD(Barra_Combustível2);
    RV_FIELD(Barra_Combustível3);
    RV_FIELD(Barra_Combustível4);
    RV_FIELD(Barra_Combustível5);
    RV_FIELD(Barra_Combustível6);
    RV_FIELD(CurrentFuel);
    RV_FIELD(ExibirAvisoFuel);
    RV_FIELD(JaAvisou);
    RV_FIELD(SliderSensibilidade);
    RV_FIELD(SomFreio);
    RV_FIELD(SomMarcha);
    RV_FIELD(SomCliqueMouse);
    RV_FIELD(LuzInterna);
    RV_FIELD(EstadoLuz);
    RV_FIELD(ObjLimpadores);
    RV_FIELD(VidroSecoLimpador);
    RV_FIELD(EstadoLimpador);
    RV_FIELD(Roda);
    RV_FIELD(RodaLimpa);
    RV_FIELD(InteriorAgua);
    RV_FIELD(cameras);
    RV_FIELD(currentCameraIndex);
    RV_FIELD(CameraLivre);
    RV_FIELD(CamerasVeh);
    RV_FIELD(CameraCaraio);
    RV_FIELD(TelaCamInt);
    RV_FIELD(TelaRetrovisor);
    RV_FIELD(CanvasTempo);
    RV_FIELD(CanvasPlayer);
    RV_FIELD(Saldo);
    RV_FIELD(Extrato);
    RV_FIELD(Emprestimo);
    RV_FIELD(Sair);
    RV_FIELD(VoltaExtrato);
    RV_FIELD(VoltaEmprestimo);
    RV_FIELD(VoltaSaldo);
    RV_FIELD(Guincho);
    RV_FIELD(DesativaGuinho);
    RV_FIELD(Guinchar);
    RV_FIELD(CamLivre);
    RV_FIELD(LogoVolta);
    RV_FIELD(Cima);
    RV_FIELD(Baixo);
    RV_FIELD(Esquerda);
    RV_FIELD(Direita);
    RV_FIELD(OcultaSetas);
    RV_FIELD(AtivaSetas);
    RV_FIELD(Limpadores);
    RV_FIELD(BLuzInterna);
    RV_FIELD(Pause);
    RV_FIELD(DiaeNoite);
    RV_FIELD(Fecha);
    RV_FIELD(MSol);
    RV_FIELD(MNoite);
    RV_FIELD(MChuva);
    RV_FIELD(MNoiteChuva);
    RV_FIELD(Oculta);
    RV_FIELD(Ativa);
    RV_FIELD(Cameraaa);
    RV_FIELD(AjusteRetrovisor);
    RV_FIELD(FechaRetrovisor);
    RV_FIELD(AjusteCameraInterna);
    RV_FIELD(FechaCamInt);
    RV_FIELD(StartEngine);
    RV_FIELD(Farol);
    RV_FIELD(Buzina);
    RV_FIELD(LuzEsq);
    RV_FIELD(LuzDir);
    RV_FIELD(Blinkers);
    RV_FIELD(SairCaminhao);
    RV_FIELD(ButtonGPS);
    RV_FIELD(GearsButton);
    RV_FIELD(GearsUp);
    RV_FIELD(GearsDown);
    RV_FIELD(ArCondicionadoOFF);
    RV_FIELD(ArCondicionadoON);
    RV_FIELD(Radio);
    RV_FIELD(LevantaEixo);
    RV_FIELD(AbaixaEixo);
    RV_FIELD(Acelerador);
    RV_FIELD(Brake);
    RV_FIELD(SetaEsq);
    RV_FIELD(SetaDir);
    RV_FIELD(Volante);
    RV_FIELD(CorDoBotaoAtivo);
    RV_FIELD(CorDoBotaoPorra);
    RV_FIELD(NumberGPS);
    RV_FIELD(GPS);
    RV_FIELD(VehicleMass);
    RV_FIELD(EngineTorque);
    RV_FIELD(SpeedTorque);
    RV_FIELD(Caminhão);
    RV_FIELD(MotoristaTruck);
    RV_FIELD(Balsa);
    RV_FIELD(BalsaIlha);
    RV_FIELD(Garagem);
    RV_FIELD(TempoCarregamento);
    RV_FIELD(TelaGuincho);
    RV_FIELD(TelaGuinchoCarregamento);
    RV_FIELD(Carreta1);
    RV_FIELD(Carreta2);
    RV_FIELD(Carreta3);
    RV_FIELD(Carreta4);
    RV_FIELD(Carreta5);
    RV_FIELD(Carreta6);
    RV_FIELD(Carreta7);
    RV_OP(SomClique);
    RV_OP(LigaLimpador);
    RV_OP(LigaLuzInt);
    RV_OP(AtivaCameraLivre);
    RV_OP(DesativaCameraLivre);
    RV_OP(OcultaSetasCam);
    RV_OP(AtivaSetasCam);
    RV_OP(AbreTempo);
    RV_OP(FechaTempo);
    RV_OP(OcultaCena);
    RV_OP(AtivaCena);
    RV_OP(AbreAjusteRetrovisor);
    RV_OP(FechaAjusteRetrovisor);
    RV_OP(AbreAjusteCamera);
    RV_OP(FechaAjusteCamera);
    RV_OP(CarretaEngatada);
    RV_OP(TrocaCamera);
    RV_OP(AtivaGuincho);
    RV_OP(DesativaGuincho);
    RV_OP(GuincharVeiculo);
    RV_OP(Balsaa);
    RV_OP(BalsaVolta);
    RV_OP(SaiBalsa);
    RV_OP(SaiBalsaIlha);
}

}  // namespace game
