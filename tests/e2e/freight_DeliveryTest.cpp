// A freight job end to end through the headless runner on the career map: in the truck, the player starts
// the day at Fazenda Corvelo, opens its board and takes job 1 to the aunt's market; the automatic driver
// follows the GPS route there (some five kilometres of dirt road, highway and town streets, into the market's
// yard by its way in), stops in the finish zone and presses the pay button, which shows only there. The
// balance and "Entregas" are read back from the store the run wrote. In the articulated truck the job's
// semi-trailer rides behind the truck all the way. Both runs go at once, each ending when its pay button is
// pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "RunnerSupport.h"
#include "engine/core/Json.h"
#include "engine/store/PrefStore.h"

namespace {

using nlohmann::json;

struct Delivery {
    int code = -1;
    std::string out;
    double paidAt = -1;  // run seconds when the pay button was pressed
    double wall = 0;     // real seconds the run took
    double maxGap = 0;   // the largest distance between truck and trailer while loaded (trailer scenes)
    float balance = 0;
    int deliveries = 0;
};

Delivery deliverJob1(const std::string& scene, const std::string& trailer = "") {
    auto dir = e2e::tempDir("freight_" + scene);
    const std::string script = (dir / "job.json").string();
    std::ofstream(script)
        << json::array({{{"t", 0.5}, {"press", "InicioUI/TelaSpawn/Caixa/FazCorvelo"}},
                        {{"t", 1.0}, {"press", "FreteUI/Canvas/FazendaCorvelo/ActFazCorvelo"}},
                        {{"t", 2.0}, {"press", "FreteUI/Canvas/ViagemFzdCorvelo/VerduraMercadoTia"}}})
               .dump();
    std::string watch =
        "static:DataGame.Result,Piloto:RouteAutopilot.pressed,PlayerVehicle:Transform.position";
    if (!trailer.empty())
        watch +=
            ",Carretas/" + trailer + ":Transform.position,Carretas/" + trailer + ":GameObject.activeSelf";
    const std::string telemetry = (dir / "run.jsonl").string();
    Delivery d;
    const auto start = std::chrono::steady_clock::now();
    e2e::Result r =
        e2e::run("--headless --scene " + scene + " --seconds 700 --prefs " + dir.string() + " --input " +
                 script + " --set Piloto:RouteAutopilot.enabled=true" +
                 " --set 'Piloto:RouteAutopilot.payButton=\"FreteUI/Canvas/CanvasTerminaMercadoTia/"
                 "PagaMercadoTia3200\"' --watch " +
                 watch + " --until Piloto:RouteAutopilot.pressed --telemetry " + telemetry);
    d.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    d.code = r.code;
    d.out = r.out;
    std::ifstream lines(telemetry);
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line);
        const json& v = j["values"];
        if (d.paidAt < 0 && v["Piloto:RouteAutopilot.pressed"] == true) d.paidAt = j["t"].get<double>();
        if (!trailer.empty() && v["Carretas/" + trailer + ":GameObject.activeSelf"] == true) {
            auto a = v["PlayerVehicle:Transform.position"],
                 b = v["Carretas/" + trailer + ":Transform.position"];
            double dx = a[0].get<double>() - b[0].get<double>(), dz = a[2].get<double>() - b[2].get<double>();
            d.maxGap = std::max(d.maxGap, std::sqrt(dx * dx + dz * dz));
        }
    }
    auto store = engine::PrefStore::open((dir / engine::kPrefStoreFileName).string());
    if (store) {
        d.balance = store->getFloat("Dinheiro", -1);
        d.deliveries = store->getInt("Entregas", -1);
    }
    std::filesystem::remove_all(dir);
    return d;
}

TEST(FreightRunner, EveryDrivingSceneLoadsWithoutErrors) {
    for (const char* scene :
         {"Caminhao", "Caminhao1313", "Carreta", "CarretaBackup", "Kombi", "CaminhaoTeste",
          "Caminhao1313Teste", "CarretaTeste", "CarretaBackupTeste", "KombiTeste"}) {
        e2e::Result r = e2e::run(std::string("--headless --scene ") + scene + " --seconds 0.5");
        EXPECT_EQ(r.code, 0) << scene << ": " << r.out;
        EXPECT_EQ(r.out.find("[warning]"), std::string::npos) << scene << ": " << r.out;
    }
}

TEST(FreightRunner, TheTruckAndTheArticulatedTruckTakeJobOneToTheMarketAndArePaid) {
    auto truck = std::async(std::launch::async, [] { return deliverJob1("Caminhao"); });
    auto rig = std::async(std::launch::async, [] { return deliverJob1("Carreta", "CarretaGranel"); });
    for (auto [name, d] : {std::pair{"Caminhao", truck.get()}, std::pair{"Carreta", rig.get()}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(d.code, 0) << d.out;
        ASSERT_GT(d.paidAt, 0) << "the automatic driver never reached the market's pay button";
        std::cout << "[ freight ] " << name << ": job 1 paid " << d.paidAt << " s into the run (" << d.wall
                  << " s real time)\n";
        EXPECT_EQ(d.balance, 3200.0f);
        EXPECT_EQ(d.deliveries, 1);
        if (std::string(name) == "Carreta") {
            EXPECT_GT(d.maxGap, 1.0) << "the trailer was shown, behind the truck";
            EXPECT_LT(d.maxGap, 3.0) << "the trailer stayed hitched at the fifth wheel";
        }
    }
}

}  // namespace
