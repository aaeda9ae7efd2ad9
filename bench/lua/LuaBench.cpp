// What a script pays to call into the engine: a checked function of the
// node class, a bound member closure, and a bare native function as the floor;
// and how long a script that searches a node of 2,000 children over and over
// runs before its instruction budget, charged for each node searched, stops
// it (without the charge, minutes), and the same for 2,000 animation groups.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/GameNode.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int kCalls = 1000000;

int bare(lua_State* L)
{
    lua_pushnumber(L, lua_objlen(L, 1));
    return 1;
}

// One interpreter with a bound node as the global "node" and a loop that
// makes kCalls calls of the given expression; for the searches, the node has
// that many children and the animation tree as many groups.
class Fixture {
public:
    explicit Fixture(const std::string& call, int children = 0)
    {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "lua_bench_data";
        std::filesystem::create_directories(folder / "engine");
        std::ofstream(folder / "engine" / "GameNode.lua") << "vtx = { GameNode = {} }\n";
        std::filesystem::current_path(folder);

        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createLuaState();
        m_lua = Vantor::gApplication->luaState();
        m_node = new Vantor::GameNode("bench");
        for (int i = 0; i < children; ++i)
            (new Vantor::GameNode("leaf"))->becomeChildOf(m_node.get());
        m_lua->getGlobals().field("node").set(m_node.get());
        m_tree = Vantor::AnimTree::create(m_lua);
        Vantor::gApplication->setAnimTree(m_tree);
        for (int i = 0; i < children; ++i)
            m_tree->addGroup(m_tree, "group");
        lua_register(m_lua->interpreter(), "bare", bare);
        m_loop =
            m_lua->runString("return function() for i = 1, " + std::to_string(kCalls) + " do " + call + " end end");
    }
    ~Fixture()
    {
        m_loop.release();
        m_node.reset();
        m_tree.reset();
        m_lua.reset();
        Vantor::gApplication.reset();
    }
    void run() { m_loop.call(); }

private:
    std::shared_ptr<Vantor::LuaState> m_lua;
    Vantor::SmartPtr<Vantor::GameNode> m_node;
    std::shared_ptr<Vantor::AnimTree> m_tree;
    Vantor::LuaVar m_loop;
};

void runCalls(benchmark::State& state, const std::string& call, int children = 0)
{
    Fixture fixture(call, children);
    for (auto _ : state)
        fixture.run();
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_BareCFunction(benchmark::State& state) { runCalls(state, "bare(node)"); }
void BM_GameNodeX(benchmark::State& state) { runCalls(state, "node:x()"); }
void BM_GameNodeSetX(benchmark::State& state) { runCalls(state, "node:setX(i)"); }
void BM_GameNodeResetClosure(benchmark::State& state) { runCalls(state, "node:reset()"); }
void BM_RunawayChildSearch(benchmark::State& state) { runCalls(state, "node:child('none')", 2000); }
void BM_RunawayAnimationSearch(benchmark::State& state) { runCalls(state, "vtx.pauseAnimation('none')", 2000); }

BENCHMARK(BM_BareCFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameNodeX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameNodeSetX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameNodeResetClosure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunawayChildSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunawayAnimationSearch)->Unit(benchmark::kMillisecond);

} // namespace
