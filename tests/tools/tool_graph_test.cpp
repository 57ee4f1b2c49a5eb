// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool graph: the story graph read back with Graphviz's own reader, on
// small game folders and on the demo game, and the picture in docs/.

#include <graphviz/cgraph.h>

#include <map>
#include <memory>

#include "scenario/SceneTable.h"
#include "tests/tools/author_tools.h"

namespace {

using namespace test;

// The graph as velmora-tool writes it in DOT, read back with Graphviz's own
// reader: nodes by name with the attributes the picture is drawn from, and
// edges as "from -> to".
struct StoryGraph {
    // css holds the "class" attribute, a list of words such as "scene unreachable end", so the
    // tests look for one word in it or compare it whole. scenes lists the numbers of the scenes a
    // node stands for, divided by spaces.
    struct Node {
        std::string css, color, scenes, label;
    };
    struct Edge {
        std::string label, color, style;
    };
    std::map<std::string, Node> nodes;
    // A multimap, because two options of one choice may lead to the same scene: their edges then
    // share a key, and a plain map would keep just the first.
    std::multimap<std::string, Edge> edges;  // invisible ones left out

    // agget returns null for an attribute that the graph does not declare for that kind of object.
    // It becomes "" here, so an undeclared attribute and an empty one read alike.
    static std::string Get(void* object, const char* name) {
        const char* v = agget(object, const_cast<char*>(name));
        return v == nullptr ? "" : v;
    }

    // Text that cannot be parsed is recorded as a test failure and leaves both maps empty; a later
    // nodes.at then throws.
    explicit StoryGraph(const std::string& dot) {
        Agraph_t* g = agmemread(dot.c_str());
        if (g == nullptr) {
            ADD_FAILURE() << "not a graph:\n" << dot;
            return;
        }
        for (Agnode_t* n = agfstnode(g); n != nullptr; n = agnxtnode(g, n)) {
            nodes[agnameof(n)] = {Get(n, "class"), Get(n, "color"), Get(n, "scenes"),
                                  Get(n, "label")};
            // Walking out edges alone meets each edge once, at its tail; a scene that leads back
            // to itself gives one entry too.
            for (Agedge_t* e = agfstout(g, n); e != nullptr; e = agnxtout(g, e)) {
                // Graphviz draws nothing for the style "invis", so keeping such an edge would put
                // edges.size() out of step with the picture.
                if (Get(e, "style") != "invis") {
                    edges.insert({std::string(agnameof(agtail(e))) + " -> " + agnameof(aghead(e)),
                                  {Get(e, "label"), Get(e, "color"), Get(e, "style")}});
                }
            }
        }
        // agclose frees the graph and the strings agget pointed into, so it must come after Get
        // has copied them into std::string.
        agclose(g);
    }

    // The labels of the edges between two nodes, sorted.
    std::vector<std::string> Between(const std::string& from, const std::string& to) const {
        std::vector<std::string> out;
        auto [b, e] = edges.equal_range(from + " -> " + to);
        for (auto it = b; it != e; ++it) {
            out.push_back(it->second.label);
        }
        // Equal keys stay in the order they were read; sorting frees the tests from the order in
        // which the tool writes parallel edges.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Any colour counts, not just the expected red, so a stray colour fails the tests as well.
    // Names come out in map order, so expected lists must be sorted: "s1_2" before "x1_801".
    std::vector<std::string> Red() const {
        std::vector<std::string> out;
        for (const auto& [name, n] : nodes) {
            if (!n.color.empty()) {
                out.push_back(name);
            }
        }
        return out;
    }
};

// The "' '" between the two paths closes one shell quote and opens the next, so both travel in
// RunTool's one argument. ASSERT cannot be used in a function that returns a value, so the file is
// read even after a failed run.
StoryGraph GraphOf(const test::TempDir& dir, const std::string& options = "") {
    const std::string out = dir.Path() + "/story.dot";
    const ToolResult r = RunTool("graph " + options, dir.Path() + "' '" + out);
    EXPECT_EQ(r.status, 0);
    return StoryGraph(ReadText(out));
}

// The edge label of option k of a choice: its number and wording.
std::string OptionEdge(int choice, int k) {
    return std::to_string(k) + ". " + Wording(choice, k);
}

TEST_F(AuthorTools, GraphDrawsEveryStepChoiceAndEnd) {
    test::TempDir dir;
    WriteFolder(dir, {"the base story"});
    const StoryGraph g = GraphOf(dir, "--every-scene");

    int scenes = 0;
    for (const auto& [name, n] : g.nodes) {
        scenes += n.css.rfind("scene", 0) == 0 ? 1 : 0;
    }
    // One node per scene: chapters 1 to 4 hold 3, 36, 3 and 3 scenes, 45 in all. Cards have the
    // class "card" and do not count.
    EXPECT_EQ(scenes, 3 + 36 + 3 + 3);
    // The card opens the chapter; steps are plain edges.
    EXPECT_EQ(g.Between("card1", "s1_0"), std::vector<std::string>{""});
    EXPECT_EQ(g.Between("s1_0", "s1_1"), std::vector<std::string>{""});
    EXPECT_EQ(g.Between("s2_29", "s2_26"), std::vector<std::string>{""});
    // Each option of a choice is an edge with its wording, the one back to the
    // choosing scene too.
    EXPECT_EQ(g.Between("s2_24", "s2_30"), std::vector<std::string>{OptionEdge(8, 1)});
    EXPECT_EQ(g.Between("s2_24", "s2_25"), std::vector<std::string>{OptionEdge(8, 2)});
    EXPECT_EQ(g.Between("s2_26", "s2_35"), std::vector<std::string>{OptionEdge(1, 1)});
    EXPECT_EQ(g.Between("s2_26", "s2_26"), std::vector<std::string>{OptionEdge(1, 2)});
    EXPECT_NE(g.nodes.at("s2_24").css.find("choice"), std::string::npos);
    // Ends lead to the next chapter's card, the last chapter's to the title.
    for (const char* end : {"s2_34", "s2_35"}) {
        EXPECT_NE(g.nodes.at(end).css.find("end"), std::string::npos) << end;
        EXPECT_EQ(g.Between(end, "card3").size(), 1u) << end;
    }
    EXPECT_EQ(g.Between("s4_2", "title").size(), 1u);
    EXPECT_EQ(g.nodes.at("card3").css, "card");
    EXPECT_EQ(g.nodes.at("card3").label, "第三夜");
    // The reader hands the label back unexpanded: its line break is still a backslash and an n,
    // hence the doubled backslash.
    EXPECT_EQ(g.nodes.at("s2_24").label, "24\\n分かれ道");
    // 51 edges: each of the 45 scenes has one way out, scenes 24 and 26 of chapter 2 have a
    // second, and each of the four cards opens its chapter.
    EXPECT_EQ(g.edges.size(), 3 + 1 + 36 + 2 + 3 + 1 + 3 + 1 + 1u)
        << "cards, steps, two extra options and one end edge per chapter";
    EXPECT_EQ(g.Red(), std::vector<std::string>{});
}

// A run is named after its first scene, and its ways out start there too: the choice offered in
// scene 24 is drawn as edges from s2_0. A run follows the next numbers, not the scene order, so 25
// goes on with 27.
TEST_F(AuthorTools, GraphFoldsStraightRunsIntoOneNode) {
    test::TempDir dir;
    WriteFolder(dir, {"the base story"});
    const StoryGraph g = GraphOf(dir);
    std::string run0;
    for (int i = 0; i <= 24; ++i) {
        run0 += (i == 0 ? "" : " ") + std::to_string(i);
    }
    EXPECT_EQ(g.nodes.at("s2_0").scenes, run0);
    EXPECT_EQ(g.nodes.at("s2_0").label, "0 → 24  (25 scenes)\\n二の一");
    // 26 is entered from 29 and from its own option, so it stands alone.
    EXPECT_EQ(g.nodes.at("s2_25").scenes, "25 27 28 29");
    EXPECT_EQ(g.nodes.at("s2_26").scenes, "26");
    EXPECT_EQ(g.nodes.at("s2_30").scenes, "30 31 32 33 34");
    EXPECT_EQ(g.nodes.count("s2_1"), 0u);
    EXPECT_EQ(g.Between("s2_0", "s2_30"), std::vector<std::string>{OptionEdge(8, 1)});
    EXPECT_EQ(g.Between("s2_0", "s2_25"), std::vector<std::string>{OptionEdge(8, 2)});
    EXPECT_EQ(g.Between("s2_25", "s2_26"), std::vector<std::string>{""});
    EXPECT_EQ(g.Between("s2_30", "card3").size(), 1u);
    EXPECT_EQ(g.nodes.at("s1_0").scenes, "0 1 2");
    EXPECT_EQ(g.Between("s1_0", "card2").size(), 1u);
}

TEST_F(AuthorTools, GraphMarksWhatNoPlayMeetsInRed) {
    struct Case {
        Fault fault;
        std::vector<std::string> red;        // node names
        std::vector<std::string> red_edges;  // "from -> to"
    };
    // A target that does not exist becomes a red node with a red edge to it: next 36 in chapter 2,
    // whose last scene is 35, gives x2_36. Scenes cut off by the fault turn red too: once scene 1
    // of chapter 1 goes to 801, nothing enters s1_2.
    const std::vector<Case> cases = {
        {{"a scene no play reaches",
          [](StoryFiles& s) {
              // last is indexed from 0 and holds a scene number, while At counts chapters from 1:
              // last[3] = 3 gives chapter 4 a fourth scene, which no other scene leads to.
              s.last[3] = 3;
              s.At(4, 3) = {3, 30000, 0, 1, 0, "迷子", "", ""};
          }},
         {"s4_3"},
         {}},
        {{"a next number beyond the file", [](StoryFiles& s) { s.At(2, 34).next = 36; }},
         {"x2_36"},
         {"s2_34 -> x2_36"}},
        {{"a next number past the table", [](StoryFiles& s) { s.At(1, 1).next = 801; }},
         {"s1_2", "x1_801"},
         {"s1_1 -> x1_801"}},
        {{"a choice target beyond the file", [](StoryFiles& s) { s.last[1] = 34; }},
         {"x2_35"},
         {"s2_26 -> x2_35"}},
        {{"a choice number outside the table",
          [](StoryFiles& s) {
              // A scene offers a choice when its next is 0, so both fields must change for the bad
              // choice number to matter.
              s.At(1, 2).next = 0;
              s.At(1, 2).choice = 15;
          }},
         {"nochoice1_2"},
         {"s1_2 -> nochoice1_2"}},
        {{"a missing scenario file", nullptr, {"RVScn03.txt"}}, {"file3"}, {"card3 -> file3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault.what);
        test::TempDir dir;
        WriteFolder(dir, c.fault);
        const StoryGraph g = GraphOf(dir, "--every-scene");
        EXPECT_EQ(g.Red(), c.red);
        for (const std::string& name : c.red) {
            // Red() accepts any colour, so the exact one is pinned here.
            EXPECT_EQ(g.nodes.at(name).color, "#d01010") << name;
        }
        std::vector<std::string> red_edges;
        for (const auto& [name, e] : g.edges) {
            if (e.color == "#d01010") {
                red_edges.push_back(name);
            }
        }
        EXPECT_EQ(red_edges, c.red_edges);
    }
    // An unreached scene is never folded into a reached one.
    test::TempDir dir;
    // Scene 3 leads to 4, but nothing enters 3. The two fold together, and their node is marked
    // "end" because scene 4 ends the chapter.
    WriteFolder(dir, {"", [](StoryFiles& s) {
                          s.last[3] = 4;
                          s.At(4, 3) = {3, 4, 0, 1, 0, "迷子", "", ""};
                          s.At(4, 4) = {4, 30000, 0, 1, 0, "", "", ""};
                      }});
    const StoryGraph folded = GraphOf(dir);
    EXPECT_EQ(folded.nodes.at("s4_3").scenes, "3 4");
    EXPECT_EQ(folded.nodes.at("s4_3").css, "scene unreachable end");
    EXPECT_EQ(folded.nodes.at("s4_0").scenes, "0 1 2");
}

TEST_F(AuthorTools, GraphOfTheDemoIsDrawnWithItsWordsAndNothingRed) {
    test::TempDir dir;
    const std::string svg = dir.Path() + "/story.svg";
    ASSERT_EQ(RunTool("graph", std::string(kDemo) + "' '" + svg).status, 0);
    const std::string text = ReadText(svg);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("第四夜"), std::string::npos);
    EXPECT_NE(text.find(OptionEdge(3, 3)), std::string::npos);
    EXPECT_EQ(text.find("#d01010"), std::string::npos);

    ASSERT_EQ(RunTool("graph", std::string(kDemo) + "' '" + dir.Path() + "/story.dot").status, 0);
    const StoryGraph g(ReadText(dir.Path() + "/story.dot"));
    int option_edges = 0;
    for (const auto& [name, e] : g.edges) {
        // This count holds as long as the edges of steps, cards and ends carry no label.
        option_edges += e.label.empty() ? 0 : 1;
    }
    // One labelled edge for each option of each scene that offers a choice.
    int options = 0;
    for (int c = 1; c <= 4; ++c) {
        // A new table for each chapter keeps the scenes of a longer one out of the next. The
        // loader returns the last scene's number, not a count, hence the <= below.
        auto table = std::make_unique<SceneTable>();
        const int last = LoadScenarioFile(*table, std::string(kDemo) + "/" + ScenarioFileName(c));
        for (int i = 0; i <= last; ++i) {
            const TScene& s = (*table)[static_cast<size_t>(i)];
            if (s.Next == 0) {
                // ChoiceNo counts from 1, the table from 0.
                options +=
                    ChoiceTable()[static_cast<size_t>(s.ChoiceNo - 1)].OptionCount == 3 ? 3 : 2;
            }
        }
    }
    EXPECT_EQ(option_edges, options);
    EXPECT_EQ(g.Red(), std::vector<std::string>{});
}

TEST_F(AuthorTools, GraphIntoAFolderThatIsNotThereSaysSo) {
    test::TempDir dir;
    const std::string out = dir.Path() + "/pictures/story.svg";
    const ToolResult r =
        RunToolWith("graph '" + std::string(kDemo) + "' '" + out + "' 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "velmora-tool graph: 不正なﾌｧｲﾙ名です: " + out + ": ﾌｫﾙﾀﾞ " + dir.Path() +
                         "/pictures が見つかりません\n");
}

// The titles (node and edge names) and the words of an SVG the graph drew, in
// order: what the picture shows, without the positions that follow the fonts.
std::vector<std::string> DrawnParts(const std::string& svg) {
    std::vector<std::string> parts;
    // All titles are collected first, then all words, each kind in file order.
    for (const char* open : {"<title>", "<text "}) {
        for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
            const size_t begin = svg.find('>', at) + 1;
            // The opening tag stays in front, so a title and a word with the same text differ:
            // "<title>s1_0</title>" gives "<title>s1_0".
            parts.push_back(open + svg.substr(begin, svg.find('<', begin) - begin));
        }
    }
    return parts;
}

TEST_F(AuthorTools, TheGraphInDocsIsTheDemoAsItNowIs) {
    test::TempDir dir;
    const std::string svg = dir.Path() + "/story.svg";
    ASSERT_EQ(RunTool("graph", std::string(kDemo) + "' '" + svg).status, 0);
    const std::vector<std::string> now = DrawnParts(ReadText(svg));
    const std::vector<std::string> docs =
        DrawnParts(ReadText(std::string(VELMORA_SOURCE_DIR) + "/docs/story.svg"));
    // Two empty lists would compare equal, so a picture without any titles or words must fail
    // here.
    ASSERT_FALSE(now.empty());
    EXPECT_TRUE(now == docs)
        << "docs/story.svg shows another story; draw it again with velmora-tool graph "
           "build/game docs/story.svg (and docs/story.png)";
}

}  // namespace
