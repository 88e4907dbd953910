/*
 * Turns road points from one of three sources into a search graph and runs guidance over it.
 * prepare() does the loading once, from onStart or from an earlier LigarGPS or FindRoute. LigarGPS
 * stores the two end transforms and starts the guide, and onFrame then feeds it fresh positions.
 * The guide answers with a GuidanceUpdate, which apply() passes to the route drawer, so guidance
 * still runs when there is no drawer.
 */
#include "game/world/GPS.h"

#include <filesystem>

#include "engine/core/FileAccess.h"
#include "engine/core/Runtime.h"
#include "game/world/GraphFile.h"
#include "game/world/PointEdit.h"

namespace game {

bool GPS::alive(const engine::Transform* t) const {
    return t && runtime().isAlive(t->gameObject()) && !t->gameObject()->isDestroyed();
}

bool GPS::loadGraphFile(std::string& error) {
    // A graph file named by scene data must stay inside the content folder, links resolved.
    std::string path, why;
    if (!engine::pathInsideFolder(runtime().options().contentDir, graphFile, path, why)) {
        error = "graphFile \"" + graphFile + "\" " + why;
        return false;
    }
    GraphFileResult loaded = GraphFile::load(path);
    if (!loaded.ok()) {
        error = "graphFile: " + loaded.error;
        return false;
    }
    // Replaced only after a successful load, so a failed one leaves the earlier points in place.
    points = std::move(loaded.points);
    return true;
}

// Works in two passes on a local list and moves it into points at the end, so an error part way
// leaves points unchanged.
bool GPS::buildFromChildren(std::string& error) {
    const auto& children = transform().children();
    std::vector<PointEdit*> edits;
    edits.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        auto* e = children[i]->gameObject()->GetComponent<PointEdit>();
        if (!e) {
            error = "child " + std::to_string(i) + " (\"" + children[i]->gameObject()->name +
                    "\") has no PointEdit; every child of the GPS object is a road point";
            return false;
        }
        edits.push_back(e);
    }
    std::vector<Point> built(edits.size());
    for (size_t i = 0; i < edits.size(); ++i) {
        // A point's index is its place among the children; it is stored on the PointEdit so the
        // second pass can turn pointers into indices.
        edits[i]->index = static_cast<int32_t>(i);
        built[i].position = edits[i]->position;
        built[i].weight = edits[i]->weight;
        built[i].neighbours.resize(edits[i]->neighbours.size());
    }
    // Second pass: every point has its index now, so neighbours may come later in child order.
    for (size_t i = 0; i < edits.size(); ++i) {
        const auto& list = edits[i]->neighbours;
        for (size_t k = 0; k < list.size(); ++k) {
            PointEdit* n = list[k];
            // An index has meaning only within one GPS, so a neighbour under another parent is an
            // error, not a link to whichever point has that number here.
            if (!n || n->gameObject()->transform().parent() != &transform()) {
                error = "point " + std::to_string(i) + " (\"" + edits[i]->gameObject()->name +
                        "\"): neighbour " + std::to_string(k) + " is not a road point of this GPS";
                return false;
            }
            built[i].neighbours[k] = n->index;
        }
        // Unlike a bad neighbour, an origin that is unset or under another parent is no error; the
        // point keeps its default origin.
        if (edits[i]->origin && edits[i]->origin->gameObject()->transform().parent() == &transform())
            built[i].origin = edits[i]->origin->index;
    }
    points = std::move(built);
    return true;
}

// Fills points only; graph_ is built from them in prepare().
void GPS::LoadGPSData() {
    std::string error;
    if (!buildFromChildren(error))
        runtime().log().error(gameObject()->path() + ": GPS.LoadGPSData: " + error);
}

bool GPS::prepare() {
    if (prepared_) return ready_;
    // Set before the work starts, so a failed load is not tried or reported again: later calls
    // return the same answer.
    prepared_ = true;
    const std::string where = gameObject()->path() + ": GPS";
    std::string error;
    bool ok = true;
    // The file comes first, then points already given, and the children only when both are empty.
    if (!graphFile.empty()) {
        ok = loadGraphFile(error);
    } else if (points.empty() && transform().childCount() > 0) {
        ok = buildFromChildren(error);
        if (!ok) error = "road points: " + error;
    }
    if (ok) {
        // Points from all three sources pass this check before the graph is built from them.
        error = RoadGraph::checkPoints(points);
        ok = error.empty();
        if (!ok) error = (graphFile.empty() ? "points: " : "graphFile " + graphFile + ": ") + error;
    }
    if (!ok) {
        runtime().log().error(where + "." + error + "; the GPS is switched off");
        ready_ = false;
        setEnabled(false);
        return false;
    }
    graph_ = RoadGraph(points);
    if (graph_.empty())
        runtime().log().warning(where + ": the road graph has no points; no route can be found");
    if (!routeDrawer) routeDrawer = GetComponent<RouteDrawer>();
    if (!routeDrawer)
        runtime().log().warning(where + ": no RouteDrawer on this object; routes are not drawn");
    if (routeDrawer) routeDrawer->Init();
    mostrarGizmos = false;
    guide_.prepare();
    ready_ = true;
    return true;
}

void GPS::onStart() {
    prepare();
}

// The flags are independent and one update may carry several. Arrival comes last, so the lines end
// up off even if the same update also enabled them.
void GPS::apply(const GuidanceUpdate& update) {
    if (!routeDrawer || routeDrawer->isDestroyed()) return;
    if (update.redraw) routeDrawer->DesenharRota(update.routePositions);
    if (update.playerLine) routeDrawer->LinhaPlayer(update.playerLineFrom, update.playerLineTo);
    if (update.enableLines) routeDrawer->AtivarLinhas();
    if (update.arrived) routeDrawer->DesativarLinhas();
}

void GPS::LigarGPS(engine::GameObject* origem, engine::GameObject* destino) {
    const std::string where = gameObject()->path() + ": GPS.LigarGPS: ";
    if (!origem || !destino || !runtime().isAlive(origem) || !runtime().isAlive(destino)) {
        runtime().log().warning(where +
                                (!origem || !runtime().isAlive(origem) ? "no origin" : "no destination") +
                                " object; guidance stays as it was");
        return;
    }
    // Guidance can be asked for before onStart has run, so the graph is loaded here if need be.
    if (!prepare()) {
        runtime().log().warning(where + "the road graph could not be loaded; no guidance");
        return;
    }
    // The transforms are kept, not their positions, so onFrame can follow ends that move.
    origemT = &origem->transform();
    destinoT = &destino->transform();
    apply(guide_.LigarGPS(graph_, origemT->position(), destinoT->position()));
    if (guide_.rota.empty())
        runtime().log().info(where + "no road leads from \"" + origem->name + "\" to \"" + destino->name +
                             "\"");
}

void GPS::ligarGPSByPath(const std::string& origem, const std::string& destino) {
    LigarGPS(runtime().findByPath(origem, true), runtime().findByPath(destino, true));
}

// Replaces the guide's route but does not itself set gpsAtivado.
bool GPS::FindRoute(int32_t inicio, int32_t destino) {
    if (!prepare()) return false;
    if (!graph_.FindRoute(inicio, destino, guide_.rota)) return false;
    MostrarRota();
    return true;
}

int32_t GPS::FindNearestPoint(const engine::Vector3& position) const {
    return graph_.FindNearestPoint(position);
}

int32_t GPS::CalcularDistancia(int32_t a, int32_t b) const {
    if (a < 0 || b < 0 || a >= graph_.size() || b >= graph_.size()) return 0;
    return graph_.CalcularDistancia(a, b);
}

// The strict comparison keeps the earlier node on a tie: for nodes 4, 7, 2 with costs 30, 20, 20
// it returns 7. Indices outside the graph are skipped, so a list holding nothing else also gives
// -1.
int32_t GPS::MenorFCost(const std::vector<int32_t>& list) const {
    int32_t best = -1;
    for (int32_t i : list) {
        if (i < 0 || i >= graph_.size()) continue;
        if (best < 0 || graph_.pontos()[static_cast<size_t>(i)].fCost() <
                            graph_.pontos()[static_cast<size_t>(best)].fCost())
            best = i;
    }
    return best;
}

std::vector<int32_t> GPS::RetornarCaminho(int32_t destino) const {
    return graph_.RetornarCaminho(destino);
}

void GPS::MostrarRota() {
    // A line needs two points; a shorter route leaves the drawing as it is.
    if (guide_.rota.size() < 2 || !routeDrawer || routeDrawer->isDestroyed()) return;
    routeDrawer->DesenharRota(graph_.positionsOf(guide_.rota));
}

void GPS::placeIcon() {
    if (!alive(playerReal) || !alive(playerIcone)) return;
    // The icon sits at the player's offset from the GPS object: a player at x 120 with the GPS at
    // x 100 puts it at x 20.
    playerIcone->setPosition(playerReal->position() - transform().position());
    playerIcone->setRotation(engine::Quaternion::LookRotation(playerReal->forward()));
}

void GPS::onFrame() {
    // Runs even without guidance, and before the icon is read below, so the guide gets this
    // frame's position.
    placeIcon();
    if (!ready_ || !guide_.gpsAtivado) return;
    // A lost end pauses guidance without clearing gpsAtivado.
    if (!alive(origemT) || !alive(destinoT)) return;
    GuidanceInput in;
    in.origem = origemT->position();
    in.destino = destinoT->position();
    if (alive(playerIcone)) {
        in.iconPosition = playerIcone->position();
        in.iconForward = playerIcone->forward();
    } else {
        // Without an icon, the origin is shifted into the same frame the icon would use.
        in.iconPosition = in.origem - transform().position();
        in.iconForward = origemT->forward();
    }
    in.deltaTime = engine::Time::deltaTime();
    apply(guide_.update(graph_, in));
}

}  // namespace game

RV_DEFINE_TYPE(game::GPS)
