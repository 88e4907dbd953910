// The workshop: a prompt at its door, and inside, with its own camera and with the map and the driving
// HUD put away, a menu of four sections — suspension travel per axle, accessories switched on and off,
// the colours of the cab's interior light and of the headlights, and paint. Everything acts on the live
// truck and lasts while the scene is loaded; nothing costs money and nothing is stored. Leaving puts the
// driving view back and keeps the prompt away for `TempoDaImagem` seconds, though the truck is still at
// the door.
//
// The axle lists may be left empty in the scene: the truck's wheels are then taken from the truck itself
// when the workshop starts, the frontmost axle as the front and the others as the rear, so a scene can
// hold whichever vehicle the player chose.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Slider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Holds the scene's objects by pointer and deletes none of them. Each pointer is checked before
// use, so a scene may leave parts out and the rest of the workshop still works.
class Oficina : public engine::Component {
    RV_COMPONENT(Oficina)
  public:
    // The truck's root: findWheels() searches below it and entrar() places it on the stand. If it
    // is null, onStart() logs a warning and the steps that move it are skipped.
    engine::GameObject* Caminhão = nullptr;
    // The stand's position only; the heading comes from the argument of entrar().
    engine::Vector3 PosicaoRotação;
    // The driving cameras and CameraOficina trade places: entering switches these off and that one
    // on, leaving does the reverse.
    engine::GameObject* CamerasCaminhão = nullptr;
    engine::GameObject* CameraOficina = nullptr;
    // This and ObjetoOficina are on while the truck is inside; MapaNeb is on while it is outside.
    engine::GameObject* OficinaInterna = nullptr;
    engine::GameObject* ObjetoOficina = nullptr;
    engine::GameObject* MapaNeb = nullptr;
    // From here to Gears, six objects are hidden by entrar() and all switched on by
    // DesativaCanvas().
    engine::GameObject* VidrosChuva = nullptr;
    engine::GameObject* Chuva = nullptr;
    engine::GameObject* Lights = nullptr;
    engine::GameObject* Vehicle = nullptr;
    engine::GameObject* Default = nullptr;
    engine::GameObject* Gears = nullptr;
    // Hidden both on entering and on leaving; no method of this class shows it.
    engine::GameObject* CanvasDesejaEntrar = nullptr;
    // The door zone. It is hidden while inside and shown again on leaving, with its OffCanvas
    // disabled until rearmar() enables it. Without that component only the icon follows the wait.
    engine::GameObject* CuboDesativa = nullptr;
    engine::GameObject* IconeOficina = nullptr;
    // Seconds from leaving until the door is armed again.
    float TempoDaImagem = 5.0f;
    // This button and SimOficinaPosto both enter the workshop; they differ only in the truck's
    // heading, 0 or -40 degrees.
    engine::Button* Sim = nullptr;
    engine::Button* SimOficinaPosto = nullptr;
    // Shares DesativaCanvas() with VoltarMenu, so refusing to enter runs the full leaving
    // sequence.
    engine::Button* Não = nullptr;
    // The menu from which a section is chosen: abrir() hides it and fechar() brings it back.
    engine::GameObject* CanvasInicial = nullptr;
    engine::GameObject* OficinaEntra = nullptr;
    // The four sections. Each is opened by its Escolheu button and closed by its Voltar button,
    // both tied up in onStart().
    engine::GameObject* Suspension = nullptr;
    engine::GameObject* Acessorios = nullptr;
    engine::GameObject* Luzes = nullptr;
    engine::GameObject* Pintura = nullptr;
    engine::Button* EscolheuSuspensao = nullptr;
    engine::Button* EscolheuAcessorios = nullptr;
    engine::Button* EscolheuLuzes = nullptr;
    engine::Button* EscolheuPintura = nullptr;
    engine::Button* VoltarSuspensão = nullptr;
    engine::Button* VoltarAcessorios = nullptr;
    engine::Button* VoltarLuzes = nullptr;
    engine::Button* VoltarPintura = nullptr;
    engine::Button* VoltarMenu = nullptr;
    // The slider's value goes unscaled into suspensionDistance, so its range in the scene must be
    // given in that unit.
    engine::Slider* EixoFrente = nullptr;
    engine::Slider* EixoTras = nullptr;
    // Wheels driven by EixoFrente. findWheels() fills this list and RodasTras only when both are
    // empty at the start; null entries are skipped each frame.
    std::vector<engine::WheelCollider*> RodasFrente;
    std::vector<engine::WheelCollider*> RodasTras;
    engine::GameObject* AntenaPx = nullptr;
    engine::GameObject* Lameiro = nullptr;
    engine::GameObject* Buzina = nullptr;
    engine::GameObject* Foguinho = nullptr;
    // The numbers of parts and buttons do not match: DefletorComprado switches Defletor1, while
    // Defletor1Comprado switches Defletor2.
    engine::GameObject* Defletor1 = nullptr;
    engine::GameObject* Defletor2 = nullptr;
    engine::GameObject* Carenagem = nullptr;
    // The flames' renderers, enabled and disabled by chamas() together with the Foguinho object.
    engine::MeshRenderer* Foguinho1 = nullptr;
    engine::MeshRenderer* Foguinho2 = nullptr;
    engine::MeshRenderer* Foguinho3 = nullptr;
    engine::MeshRenderer* Foguinho4 = nullptr;
    // The seven buttons from here on switch a part on, and each is visible while its part is off.
    engine::Button* LameiroComprado = nullptr;
    engine::Button* CarenagemComprada = nullptr;
    engine::Button* FoguinhoComprado = nullptr;
    engine::Button* BuzinaComprada = nullptr;
    engine::Button* PXComprado = nullptr;
    engine::Button* DefletorComprado = nullptr;
    engine::Button* Defletor1Comprado = nullptr;
    // The counterparts that switch a part off. onStart() does not set which of a pair is visible,
    // so the scene must begin with buttons that agree with the parts.
    engine::Button* LameiroDesativado = nullptr;
    engine::Button* CarenagemDesativada = nullptr;
    engine::Button* FoguinhoDesativado = nullptr;
    engine::Button* BuzinaDesativado = nullptr;
    engine::Button* PXCDesativado = nullptr;
    engine::Button* DefletorDesativado = nullptr;
    engine::Button* Defletor1Desativado = nullptr;
    // The light whose colour luzInterna() sets; only the colour changes.
    engine::Light* LuzInterna = nullptr;
    // farol() recolours this material and ColorLight, each only if present.
    engine::MaterialAsset* Projetor = nullptr;
    engine::MaterialAsset* ColorLight = nullptr;
    // These six buttons colour the interior light; the six beginning with Fa_ colour the
    // headlights.
    engine::Button* Amareloo = nullptr;
    engine::Button* Vermelhoo = nullptr;
    engine::Button* Azull = nullptr;
    engine::Button* Verdee = nullptr;
    engine::Button* Roxoo = nullptr;
    engine::Button* Brancoo = nullptr;
    engine::Button* Fa_Amarelo = nullptr;
    engine::Button* Fa_Vermelho = nullptr;
    engine::Button* Fa_Azul = nullptr;
    engine::Button* Fa_Verde = nullptr;
    engine::Button* Fa_Roxo = nullptr;
    engine::Button* Fa_Branco = nullptr;
    // One palette serves both the interior light and the headlights, so changing a colour here
    // changes it for both.
    engine::Color Branco = engine::Color(1, 1, 1, 1);
    engine::Color Amarelo = engine::Color(1, 0.85f, 0.2f, 1);
    engine::Color Vermelho = engine::Color(0.9f, 0.15f, 0.1f, 1);
    engine::Color Azul = engine::Color(0.2f, 0.45f, 1, 1);
    engine::Color Verde = engine::Color(0.2f, 0.85f, 0.3f, 1);
    engine::Color Roxo = engine::Color(0.6f, 0.25f, 0.9f, 1);

    // Enters with the truck at heading 0.
    void AbreOficina() { entrar(0.0f); }
    // The same entry, with the truck turned to -40 degrees.
    void AbreOficina2() { entrar(-40.0f); }
    void DesativaCanvas();
    // The opening methods hide only CanvasInicial, not another section, so they are meant to be
    // called from that menu.
    void AbreSuspensão() { abrir(Suspension); }
    void AbreAcessorios() { abrir(Acessorios); }
    void AbreLuzes() { abrir(Luzes); }
    void AbrePintura() { abrir(Pintura); }
    // The closing methods return to CanvasInicial, not to the driving view; DesativaCanvas() does
    // that.
    void FecharSuspensao() { fechar(Suspension); }
    void FecharAcessorio() { fechar(Acessorios); }
    void FecharLuzes() { fechar(Luzes); }
    void FecharPintura() { fechar(Pintura); }
    // The interior colours take effect at once and stay until another is chosen; there is no way
    // back to the light's starting colour except a matching palette entry.
    void CAmarelo() { luzInterna(Amarelo); }
    void Cvermelho() { luzInterna(Vermelho); }
    void CAzul() { luzInterna(Azul); }
    void Cverde() { luzInterna(Verde); }
    void CRoxo() { luzInterna(Roxo); }
    void CBranco() { luzInterna(Branco); }
    void FarolAmarelo() { farol(Amarelo); }
    void FarolVermelho() { farol(Vermelho); }
    void FarolAzul() { farol(Azul); }
    void FarolVerde() { farol(Verde); }
    void FarolRoxo() { farol(Roxo); }
    void FarolBranco() { farol(Branco); }
    // The accessory pairs pass the same part and buttons and differ only in the last argument. The
    // "on" button comes before the "off" button; swapped, the wrong one would stay visible.
    void AtivarLameiro() { acessorio(Lameiro, LameiroComprado, LameiroDesativado, true); }
    void DesativarLameir() { acessorio(Lameiro, LameiroComprado, LameiroDesativado, false); }
    void AtivarCarenage() { acessorio(Carenagem, CarenagemComprada, CarenagemDesativada, true); }
    void DesativarCarenage() { acessorio(Carenagem, CarenagemComprada, CarenagemDesativada, false); }
    // Kept out of line because the flames need chamas() as well as acessorio().
    void AtivarFoguinho();
    void DesativarFoguin();
    void AtivarBuzina() { acessorio(Buzina, BuzinaComprada, BuzinaDesativado, true); }
    void DesativarBuzin() { acessorio(Buzina, BuzinaComprada, BuzinaDesativado, false); }
    void AtivarPX() { acessorio(AntenaPx, PXComprado, PXCDesativado, true); }
    void DesativarPX() { acessorio(AntenaPx, PXComprado, PXCDesativado, false); }
    void AtivarDefletor() { acessorio(Defletor1, DefletorComprado, DefletorDesativado, true); }
    void DesativarDefletor() { acessorio(Defletor1, DefletorComprado, DefletorDesativado, false); }
    // Shows Defletor2 and hides Defletor1, since both sit in the same place.
    void AtivarDefletor1();
    void DesativarDefletor1();

    void onStart() override;
    void onFrame() override;

  private:
    // Private helpers that the public, argument-free methods call with their fixed values.
    void entrar(float yaw);
    void abrir(engine::GameObject* section);
    void fechar(engine::GameObject* section);
    void luzInterna(const engine::Color& c);
    void farol(const engine::Color& c);
    void acessorio(engine::GameObject* part, engine::Button* on, engine::Button* off, bool shown);
    void chamas(bool drawn);
    void findWheels();
    // Started under the name "rearmar", the same name DesativaCanvas() uses to stop it; the two
    // must stay equal.
    engine::Coroutine rearmar(float seconds);
};
// A new field or button method needs its line here as well as in the class. Helpers that take
// arguments are not listed.
RV_DESCRIBE(Oficina) {
    RV_BASE(engine::Component);
    RV_FIELD(Caminhão);
    RV_FIELD(PosicaoRotação);
    RV_FIELD(CamerasCaminhão);
    RV_FIELD(CameraOficina);
    RV_FIELD(OficinaInterna);
    RV_FIELD(ObjetoOficina);
    RV_FIELD(MapaNeb);
    RV_FIELD(VidrosChuva);
    RV_FIELD(Chuva);
    RV_FIELD(Lights);
    RV_FIELD(Vehicle);
    RV_FIELD(Default);
    RV_FIELD(Gears);
    RV_FIELD(CanvasDesejaEntrar);
    RV_FIELD(CuboDesativa);
    RV_FIELD(IconeOficina);
    RV_FIELD(TempoDaImagem);
    RV_FIELD(Sim);
    RV_FIELD(SimOficinaPosto);
    RV_FIELD(Não);
    RV_FIELD(CanvasInicial);
    RV_FIELD(OficinaEntra);
    RV_FIELD(Suspension);
    RV_FIELD(Acessorios);
    RV_FIELD(Luzes);
    RV_FIELD(Pintura);
    RV_FIELD(EscolheuSuspensao);
    RV_FIELD(EscolheuAcessorios);
    RV_FIELD(EscolheuLuzes);
    RV_FIELD(EscolheuPintura);
    RV_FIELD(VoltarSuspensão);
    RV_FIELD(VoltarAcessorios);
    RV_FIELD(VoltarLuzes);
    RV_FIELD(VoltarPintura);
    RV_FIELD(VoltarMenu);
    RV_FIELD(EixoFrente);
    RV_FIELD(EixoTras);
    // The wheel lists are described like the single pointers, so a scene can name its axles
    // instead of leaving them to findWheels().
    RV_FIELD(RodasFrente);
    RV_FIELD(RodasTras);
    RV_FIELD(AntenaPx);
    RV_FIELD(Lameiro);
    RV_FIELD(Buzina);
    RV_FIELD(Foguinho);
    RV_FIELD(Defletor1);
    RV_FIELD(Defletor2);
    RV_FIELD(Carenagem);
    RV_FIELD(Foguinho1);
    RV_FIELD(Foguinho2);
    RV_FIELD(Foguinho3);
    RV_FIELD(Foguinho4);
    RV_FIELD(LameiroComprado);
    RV_FIELD(CarenagemComprada);
    RV_FIELD(FoguinhoComprado);
    RV_FIELD(BuzinaComprada);
    RV_FIELD(PXComprado);
    RV_FIELD(DefletorComprado);
    RV_FIELD(Defletor1Comprado);
    RV_FIELD(LameiroDesativado);
    RV_FIELD(CarenagemDesativada);
    RV_FIELD(FoguinhoDesativado);
    RV_FIELD(BuzinaDesativado);
    RV_FIELD(PXCDesativado);
    RV_FIELD(DefletorDesativado);
    RV_FIELD(Defletor1Desativado);
    RV_FIELD(LuzInterna);
    RV_FIELD(Projetor);
    RV_FIELD(ColorLight);
    RV_FIELD(Amareloo);
    RV_FIELD(Vermelhoo);
    RV_FIELD(Azull);
    RV_FIELD(Verdee);
    RV_FIELD(Roxoo);
    RV_FIELD(Brancoo);
    RV_FIELD(Fa_Amarelo);
    RV_FIELD(Fa_Vermelho);
    RV_FIELD(Fa_Azul);
    RV_FIELD(Fa_Verde);
    RV_FIELD(Fa_Roxo);
    RV_FIELD(Fa_Branco);
    RV_FIELD(Branco);
    RV_FIELD(Amarelo);
    RV_FIELD(Vermelho);
    RV_FIELD(Azul);
    RV_FIELD(Verde);
    RV_FIELD(Roxo);
    // The operations listed from here on take no arguments and return nothing, the same shape that
    // the button table in onStart() requires.
    RV_OP(AbreOficina);
    RV_OP(AbreOficina2);
    RV_OP(DesativaCanvas);
    RV_OP(AbreSuspensão);
    RV_OP(AbreAcessorios);
    RV_OP(AbreLuzes);
    RV_OP(AbrePintura);
    RV_OP(FecharSuspensao);
    RV_OP(FecharAcessorio);
    RV_OP(FecharLuzes);
    RV_OP(FecharPintura);
    RV_OP(CAmarelo);
    RV_OP(Cvermelho);
    RV_OP(CAzul);
    RV_OP(Cverde);
    RV_OP(CRoxo);
    RV_OP(CBranco);
    RV_OP(FarolAmarelo);
    RV_OP(FarolVermelho);
    RV_OP(FarolAzul);
    RV_OP(FarolVerde);
    RV_OP(FarolRoxo);
    RV_OP(FarolBranco);
    RV_OP(AtivarLameiro);
    RV_OP(DesativarLameir);
    RV_OP(AtivarCarenage);
    RV_OP(DesativarCarenage);
    RV_OP(AtivarFoguinho);
    RV_OP(DesativarFoguin);
    RV_OP(AtivarBuzina);
    RV_OP(DesativarBuzin);
    RV_OP(AtivarPX);
    RV_OP(DesativarPX);
    RV_OP(AtivarDefletor);
    RV_OP(DesativarDefletor);
    RV_OP(AtivarDefletor1);
    RV_OP(DesativarDefletor1);
}

}  // namespace game
