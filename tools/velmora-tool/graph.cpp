// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

// velmora-tool graph: a picture of the story for its authors. Every chapter of
// a game folder becomes one column: its title card, its scenes (labelled with
// their first words), the steps between them, the choices with each option's
// wording on its edge, and the chapter's ends leading on to the next card.
// What a play can never meet is drawn in red: scenes no path reaches from the
// card, and numbers that lead outside the scene table or the file.
//
// A straight run of scenes (each one's only way on is the next, which nothing
// else leads to) is drawn as one node unless --every-scene is given: the demo
// has almost six hundred scenes, and a printed page needs the branches, not
// every click between them.

#include <sys/stat.h>

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/exceptions.h"
#include "formats/files.h"
#include "formats/text.h"
#include "platform/framework.h"
#include "platform/textlayout.h"
#include "scenario/ChoiceTable.h"
#include "tools/velmora-tool/command.h"
#include "tools/velmora-tool/story_graph.h"
#include "tools/velmora-tool/translation.h"

namespace {

constexpr char kFont[] = "IPAPGothic";
constexpr char kRed[] = "#d01010";

struct Node {
    std::string id;
    std::string label;
    std::string css;     // the SVG class: what the node is, for readers and tests
    std::string scenes;  // the scenes drawn as this node, "5 6 7"; empty for the rest
    bool red = false;
    bool end = false;
    bool choice = false;
    bool card = false;
};

struct Edge {
    std::string from, to;
    std::string label;
    bool red = false;
    bool between_chapters = false;
};

struct Picture {
    // Nodes by chapter (index 0 holds what belongs to no chapter).
    std::vector<std::vector<Node>> nodes = std::vector<std::vector<Node>>(kChapterCount + 1);
    std::vector<std::string> cluster_labels = std::vector<std::string>(kChapterCount + 1);
    std::vector<Edge> edges;
};

// Graphviz reads backslashes in a label as escapes.
std::string Escaped(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// A scene's words as the message label shows them, after the "&" rule.
std::string LabelText(const std::string& cp932) {
    return Escaped(platform::text_layout::ShownUtf8(cp932));
}

std::string FirstWords(const TScene& s) {
    for (const std::string* line : {&s.Line1, &s.Line2, &s.Line3}) {
        if (!line->empty()) {
            return LabelText(*line);
        }
    }
    return "";
}

std::string SceneId(int chapter, int index) {
    return "s" + std::to_string(chapter) + "_" + std::to_string(index);
}

std::string CardId(int chapter) {
    return "card" + std::to_string(chapter);
}

class ChapterBuilder {
public:
    ChapterBuilder(Picture& picture, const tool::story::Chapter& ch, bool every_scene)
        : p_(picture), ch_(ch), every_scene_(every_scene), reachable_(tool::story::Reachable(ch)) {}

    void Build() {
        const int n = ch_.SceneCount();
        std::vector<int> predecessors(static_cast<std::size_t>(n), 0);
        predecessors[0] = 1;  // the chapter card
        for (int i = 0; i < n; ++i) {
            for (int j : ch_.Successors(i)) {
                ++predecessors[static_cast<std::size_t>(j)];
            }
        }
        // A scene joins the run of the scene before it when that scene's only
        // way on is a plain step to it and nothing else leads to it.
        auto plain_next = [&](int i) {
            const TScene& s = ch_.Scene(i);
            return s.Next > 0 && s.Next < kChapterEnd && ch_.Holds(s.Next) ? s.Next : -1;
        };
        std::vector<int> head(static_cast<std::size_t>(n), -1);
        auto joins = [&](int i, int j) {
            return !every_scene_ && j > 0 && predecessors[static_cast<std::size_t>(j)] == 1 &&
                   reachable_[static_cast<std::size_t>(i)] ==
                       reachable_[static_cast<std::size_t>(j)];
        };
        std::vector<bool> has_head_before(static_cast<std::size_t>(n), false);
        for (int i = 0; i < n; ++i) {
            const int j = plain_next(i);
            if (j >= 0 && joins(i, j)) {
                has_head_before[static_cast<std::size_t>(j)] = true;
            }
        }
        // Runs start where no run leads in; a closed loop of plain steps that
        // nothing enters starts at its lowest scene.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i) {
                if (head[static_cast<std::size_t>(i)] >= 0 ||
                    (pass == 0 && has_head_before[static_cast<std::size_t>(i)])) {
                    continue;
                }
                std::vector<int> run{i};
                head[static_cast<std::size_t>(i)] = i;
                for (int j = plain_next(i);
                     j >= 0 && joins(run.back(), j) && head[static_cast<std::size_t>(j)] < 0;
                     j = plain_next(j)) {
                    head[static_cast<std::size_t>(j)] = i;
                    run.push_back(j);
                }
                AddRun(run);
            }
        }
    }

private:
    void AddRun(const std::vector<int>& run) {
        const int first = run.front();
        const int last = run.back();
        Node node;
        node.id = SceneId(ch_.number, first);
        for (int i : run) {
            node.scenes += (node.scenes.empty() ? "" : " ") + std::to_string(i);
        }
        std::string words;
        for (int i : run) {
            words = FirstWords(ch_.Scene(i));
            if (!words.empty()) {
                break;
            }
        }
        // A run's scenes need not be numbered in order: it is named by its
        // first and last scene.
        const std::string heading = run.size() > 1 ? std::to_string(first) + " \u2192 " +
                                                         std::to_string(last) + "  (" +
                                                         std::to_string(run.size()) + " scenes)"
                                                   : std::to_string(first);
        node.label = words.empty() ? heading : heading + "\\n" + words;
        node.red = !reachable_[static_cast<std::size_t>(first)];
        node.end = ch_.IsEnd(last);
        node.choice = ch_.Scene(last).Next == 0;
        node.css = node.red ? "scene unreachable" : "scene";
        if (node.choice) {
            node.css += " choice";
        }
        if (node.end) {
            node.css += " end";
        }
        Nodes().push_back(node);
        AddWaysOn(node.id, last);
    }

    void AddWaysOn(const std::string& from, int i) {
        const TScene& s = ch_.Scene(i);
        if (s.Next >= kChapterEnd) {
            const std::string to =
                ch_.number < kChapterCount ? CardId(ch_.number + 1) : std::string("title");
            p_.edges.push_back({from, to, "", false, true});
        } else if (s.Next != 0) {
            p_.edges.push_back({from, Target(s.Next), "", !ch_.Holds(s.Next), false});
        } else if (!ch_.IsChoice(i)) {
            const std::string id =
                "nochoice" + std::to_string(ch_.number) + "_" + std::to_string(i);
            Nodes().push_back({id, "choice " + std::to_string(s.ChoiceNo) + "\\n(not in the table)",
                               "missing", "", true});
            p_.edges.push_back({from, id, "", true, false});
        } else {
            for (int k = 1; k <= ch_.OptionCount(i); ++k) {
                const std::int32_t t = ch_.Target(i, k);
                p_.edges.push_back({from, Target(t),
                                    std::to_string(k) + ". " +
                                        LabelText(tool::translation::OptionWording(s.ChoiceNo, k)),
                                    !ch_.Holds(t), false});
            }
        }
    }

    // The node a number leads to: its scene, or one red node per number that
    // leads outside the file.
    std::string Target(std::int32_t index) {
        if (ch_.Holds(index)) {
            return SceneId(ch_.number, index);
        }
        const std::string id = "x" + std::to_string(ch_.number) + "_" + std::to_string(index);
        if (missing_.insert({index, true}).second) {
            const bool in_table = index >= 0 && index < kSceneTableSize;
            Nodes().push_back({id,
                               std::to_string(index) + "\\n(" +
                                   (in_table ? "beyond the file" : "outside the scene table") + ")",
                               "missing", "", true});
        }
        return id;
    }

    std::vector<Node>& Nodes() { return p_.nodes[static_cast<std::size_t>(ch_.number)]; }

    Picture& p_;
    const tool::story::Chapter& ch_;
    bool every_scene_;
    std::vector<bool> reachable_;
    std::map<std::int32_t, bool> missing_;
};

Picture BuildPicture(const tool::story::Story& game, bool every_scene) {
    Picture p;
    for (const tool::story::Chapter& ch : game.chapters) {
        const std::string title = formats::Utf8FromCp932(ChapterTitle(ch.number));
        p.cluster_labels[static_cast<std::size_t>(ch.number)] = title + "  " + ch.file;
        auto& nodes = p.nodes[static_cast<std::size_t>(ch.number)];
        Node card{CardId(ch.number), title, "card", "", false};
        card.card = true;
        nodes.push_back(card);
        if (!ch.loaded || ch.last < 0) {
            const std::string why = !ch.loaded ? "cannot be read\\n(I/O error " +
                                                     std::to_string(ch.error_code) + ": " +
                                                     Escaped(ch.error_utf8) + ")"
                                               : "holds no scenes";
            nodes.push_back(
                {"file" + std::to_string(ch.number), ch.file + "\\n" + why, "missing", "", true});
            p.edges.push_back({CardId(ch.number), "file" + std::to_string(ch.number), "", true});
            continue;
        }
        p.edges.push_back({CardId(ch.number), SceneId(ch.number, 0), "", false});
        ChapterBuilder(p, ch, every_scene).Build();
    }
    Node title{"title", "\u30BF\u30A4\u30C8\u30EB\u3078", "card", "", false};  // "タイトルへ"
    title.card = true;
    p.nodes[0].push_back(title);
    return p;
}

// cgraph takes char* for names it only reads.
char* C(const char* s) {
    return const_cast<char*>(s);
}
void Set(void* object, const char* name, const std::string& value) {
    agsafeset(object, C(name), C(value.c_str()), C(""));
}

Agraph_t* ToGraphviz(const Picture& p) {
    Agraph_t* g = agopen(C("story"), Agdirected, nullptr);
    Set(g, "rankdir", "TB");
    Set(g, "fontname", kFont);
    Set(g, "nodesep", "0.2");
    Set(g, "ranksep", "0.3");
    Set(g, "labeljust", "l");
    // Ranks across clusters, so that the cards can share the top row.
    Set(g, "newrank", "true");
    agattr(g, AGNODE, C("fontname"), C(kFont));
    agattr(g, AGNODE, C("fontsize"), C("11"));
    agattr(g, AGNODE, C("shape"), C("box"));
    agattr(g, AGNODE, C("style"), C("rounded"));
    agattr(g, AGEDGE, C("fontname"), C(kFont));
    agattr(g, AGEDGE, C("fontsize"), C("10"));

    std::map<std::string, Agnode_t*> made;
    // Chapter by chapter, then what belongs to none: the order dot starts from.
    for (std::size_t k = 1; k <= p.nodes.size(); ++k) {
        const std::size_t c = k % p.nodes.size();
        Agraph_t* in = g;
        if (c > 0) {
            in = agsubg(g, C(("cluster_" + std::to_string(c)).c_str()), 1);
            Set(in, "label", p.cluster_labels[c]);
            Set(in, "fontsize", "16");
            Set(in, "color", "#a0a0a0");
        }
        for (const Node& n : p.nodes[c]) {
            Agnode_t* node = agnode(in, C(n.id.c_str()), 1);
            made[n.id] = node;
            Set(node, "label", n.label);
            Set(node, "class", n.css);
            if (!n.scenes.empty()) {
                Set(node, "scenes", n.scenes);
            }
            if (n.card) {
                Set(node, "shape", "box");
                Set(node, "style", "filled,bold");
                Set(node, "fillcolor", "#303848");
                Set(node, "fontcolor", "white");
                Set(node, "fontsize", "14");
            } else if (n.choice) {
                Set(node, "style", "rounded,filled");
                Set(node, "fillcolor", "#fff2c0");
            }
            if (n.end) {
                Set(node, "peripheries", "2");
                Set(node, "style", "rounded,filled");
                Set(node, "fillcolor", "#dde8f8");
            }
            if (n.red) {
                Set(node, "color", kRed);
                Set(node, "fontcolor", kRed);
                Set(node, "penwidth", "2");
            }
        }
    }
    // The cards on one row, chapter by chapter from the left, the way back to
    // the title last.
    Agraph_t* top = agsubg(g, C("cards"), 1);
    Set(top, "rank", "same");
    Agnode_t* left = nullptr;
    for (int c = 1; c <= kChapterCount + 1; ++c) {
        Agnode_t* card = made.at(c <= kChapterCount ? CardId(c) : "title");
        agsubnode(top, card, 1);
        if (left != nullptr) {
            Set(agedge(top, left, card, nullptr, 1), "style", "invis");
        }
        left = card;
    }
    for (const Edge& e : p.edges) {
        Agedge_t* edge = agedge(g, made.at(e.from), made.at(e.to), nullptr, 1);
        if (!e.label.empty()) {
            Set(edge, "label", e.label);
        }
        if (e.red) {
            Set(edge, "color", kRed);
            Set(edge, "fontcolor", kRed);
        }
        if (e.between_chapters) {
            // Chapters stand side by side; the way from one to the next is a
            // dashed line that does not stack them.
            Set(edge, "style", "dashed");
            Set(edge, "constraint", "false");
            Set(edge, "color", "#707070");
        }
    }
    return g;
}

std::string Extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return ext;
}

// Graphviz's layout and renderers keep tables of their own for the life of the
// process; under the leak checker they would fail every run of this command.
struct GraphvizAllocations {
#if defined(__SANITIZE_ADDRESS__)
    GraphvizAllocations() {
        __lsan_disable();
    }
    ~GraphvizAllocations() {
        __lsan_enable();
    }
#endif
};

// The graph as built (.dot, .gv), or laid out and drawn by Graphviz, as bytes;
// false when Graphviz fails.
bool Render(Agraph_t* g, const std::string& format, std::vector<std::uint8_t>& out) {
    if (format == "dot" || format == "gv") {
        char* text = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&text, &size);
        if (f == nullptr) {
            return false;
        }
        const bool ok = agwrite(g, f) == 0;
        std::fclose(f);
        out.assign(text, text + size);
        std::free(text);
        return ok;
    }
    [[maybe_unused]] GraphvizAllocations quiet;
    GVC_t* gvc = gvContext();
    bool ok = gvLayout(gvc, g, "dot") == 0;
    if (ok) {
        char* data = nullptr;
        unsigned int size = 0;
        ok = gvRenderData(gvc, g, format.c_str(), &data, &size) == 0;
        if (ok) {
            out.assign(data, data + size);
        }
        gvFreeRenderData(data);
        gvFreeLayout(gvc, g);
    }
    gvFreeContext(gvc);
    return ok;
}

// Written in one step, so a failed run leaves the old picture or none.
bool Write(Agraph_t* g, const std::string& format, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!Render(g, format, bytes)) {
        std::fprintf(stderr, "velmora-tool graph: Graphviz could not draw %s\n", path.c_str());
        return false;
    }
    try {
        formats::WriteFileBytes(path, bytes);
    } catch (const Exception& e) {
        // The message names the file where the code table leaves room for it.
        const std::string message = formats::Utf8FromCp932(e.Message());
        const std::string named =
            message.find(path) != std::string::npos ? message : path + ": " + message;
        std::fprintf(stderr, "velmora-tool graph: %s\n", named.c_str());
        return false;
    }
    return true;
}

int RunGraph(const tool::Args& args) {
    bool every_scene = false;
    std::vector<std::string> rest;
    for (const std::string& a : args) {
        if (a == "--every-scene") {
            every_scene = true;
        } else {
            rest.push_back(a);
        }
    }
    struct stat st {};
    const std::string format = rest.size() == 2 ? Extension(rest[1]) : "";
    if (rest.size() != 2 || stat(rest[0].c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        (format != "svg" && format != "png" && format != "pdf" && format != "dot" &&
         format != "gv")) {
        return tool::UsageError("graph");
    }
    formats::SetAssetDirectory(rest[0]);
    const tool::story::Story game = tool::story::LoadStory();
    Agraph_t* g = ToGraphviz(BuildPicture(game, every_scene));
    const bool ok = Write(g, format, rest[1]);
    agclose(g);
    if (!ok) {
        return 1;
    }
    return 0;
}

}  // namespace

static const tool::Command graph{
    "graph", "[--every-scene] GAMEDIR OUT.svg|.png|.pdf|.dot",
    "Draws the story with Graphviz, one column a chapter.",
    "  --every-scene  every scene in a box of its own; by default a straight run of\n"
    "                 scenes is one box\n"
    "OUT's ending picks the output; .dot writes the graph itself, unlaid.\n",
    RunGraph};
