#include "Preprocessor.h"

#include "Expression.h"
#include "TokenCursor.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace aiftool {

namespace {

constexpr std::size_t kMaxIncludeDepth = 32;
constexpr std::size_t kMaxMacroDepth = 64;
constexpr std::size_t kMaxExpandedTokens = 1 << 20; // macros that double at each level stop here

struct Macro
{
    std::vector<Token> body;
    bool takesParameters = false;
};

struct OpenFile
{
    std::filesystem::path path;
    std::unique_ptr<Lexer> lexer;
    std::optional<Token> pending; // read ahead past a directive's line
    std::size_t conditionalsAtStart = 0;
};

struct Conditional
{
    bool enclosingActive;
    bool active;
    bool taken; // a branch has been taken
    bool sawElse;
    Location at;
};

bool isPlatformHeader(const std::string &name)
{
    std::string base = std::filesystem::path(name).filename().string();
    std::transform(base.begin(), base.end(), base.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return base == "aiftool.rh";
}

class Preprocessor
{
public:
    Preprocessor(const FileLoader &load, const InstructionHandler &onInstructions)
        : m_load(load)
        , m_onInstructions(onInstructions)
    { }

    Preprocessed run(std::string mainText, std::string mainName, const std::filesystem::path &mainPath)
    {
        open(std::move(mainText), std::move(mainName), mainPath);
        while (!m_stack.empty()) {
            const Token token = pull();
            if (token.kind == TokenKind::End) {
                close(token);
                continue;
            }
            if (token.kind == TokenKind::Hash) {
                directive(token);
                continue;
            }
            if (skipping())
                continue;
            if (token.kind == TokenKind::Name && m_macros.count(token.text)) {
                std::vector<std::string> active;
                expand(token, token, active, m_out.tokens);
            } else {
                m_out.tokens.push_back(token);
            }
        }
        Token end;
        end.kind = TokenKind::End;
        end.line = m_endLine;
        end.column = m_endColumn;
        m_out.tokens.push_back(end);
        return std::move(m_out);
    }

private:
    void open(std::string text, std::string name, const std::filesystem::path &path)
    {
        m_texts.push_back(std::move(text));
        const int index = static_cast<int>(m_out.files.size());
        m_out.files.push_back(name);
        OpenFile file;
        file.path = path;
        file.lexer = std::make_unique<Lexer>(m_texts.back(), index, std::move(name));
        file.conditionalsAtStart = m_conditionals.size();
        m_stack.push_back(std::move(file));
    }

    Location where(const Token &token) const
    {
        return {m_out.files.at(static_cast<std::size_t>(token.file)), token.line, token.column};
    }

    bool inMainFile() const { return m_stack.size() == 1; }
    bool skipping() const { return !m_conditionals.empty() && !m_conditionals.back().active; }

    Token pull()
    {
        OpenFile &file = m_stack.back();
        if (file.pending)
            return *std::exchange(file.pending, std::nullopt);
        Token token = file.lexer->next();
        auto instructions = file.lexer->takeInstructions();
        if (inMainFile() && !m_started) {
            m_started = true;
            if (!m_onInstructions(instructions, m_out.files.front()))
                define("_UNICODE", {});
        } else if (inMainFile() && !instructions.empty()) {
            failAt({m_out.files.front(), instructions.front().line, instructions.front().column},
                   "an 'aiftool:' line must stand above the first statement of the file");
        }
        return token;
    }

    void close(const Token &end)
    {
        if (m_conditionals.size() > m_stack.back().conditionalsAtStart)
            failAt(m_conditionals.back().at, "#if without #endif");
        if (inMainFile()) {
            m_endLine = end.line;
            m_endColumn = end.column;
        }
        m_stack.pop_back();
    }

    // The tokens after the directive's name, up to the end of its line.
    std::vector<Token> restOfLine()
    {
        std::vector<Token> line;
        for (;;) {
            Token token = pull();
            if (token.kind == TokenKind::End || token.startsLine) {
                m_stack.back().pending = token;
                break;
            }
            line.push_back(token);
        }
        Token end;
        end.kind = TokenKind::End;
        if (!line.empty()) {
            end.file = line.back().file;
            end.line = line.back().line;
            end.column = line.back().column + static_cast<int>(line.back().text.size());
        }
        line.push_back(end);
        return line;
    }

    void directive(const Token &hash)
    {
        m_stack.back().lexer->setLenient(false);
        Token name = pull();
        if (name.kind == TokenKind::End || name.startsLine) { // a lone '#'
            m_stack.back().pending = name;
            return;
        }
        if (name.kind != TokenKind::Name)
            failAt(where(name), "expected a preprocessor directive after '#'");
        const std::string &word = name.text;
        const bool conditional =
            word == "if" || word == "ifdef" || word == "ifndef" || word == "elif" || word == "else" || word == "endif";
        if (skipping() && !conditional) {
            restOfLine();
        } else if (conditional) {
            conditionalDirective(word, hash);
        } else if (word == "include") {
            const std::string include = m_stack.back().lexer->includeName();
            restOfLine();
            includeFile(include, hash);
        } else if (word == "define") {
            defineDirective(hash);
        } else if (word == "undef") {
            const auto line = restOfLine();
            if (line.front().kind != TokenKind::Name)
                failAt(where(line.front()), "#undef needs a name");
            m_macros.erase(line.front().text);
        } else if (word == "error") {
            restOfLine();
            failAt(where(hash), "#error in the source");
        } else if (word == "pragma" || word == "line" || word == "warning") {
            restOfLine();
        } else {
            failAt(where(name), "unknown preprocessor directive #" + word);
        }
        m_stack.back().lexer->setLenient(skipping());
    }

    void conditionalDirective(const std::string &word, const Token &hash)
    {
        auto line = restOfLine();
        if (word == "if" || word == "ifdef" || word == "ifndef") {
            const bool enclosing = !skipping();
            bool value = false;
            if (enclosing)
                value = word == "if" ? condition(line) : (definedName(line, word) == (word == "ifdef"));
            m_conditionals.push_back({enclosing, value, value, false, where(hash)});
            return;
        }
        if (m_conditionals.size() <= m_stack.back().conditionalsAtStart)
            failAt(where(hash), "#" + word + " without #if");
        Conditional &c = m_conditionals.back();
        if (word == "endif") {
            m_conditionals.pop_back();
            return;
        }
        if (c.sawElse)
            failAt(where(hash), "#" + word + " after #else");
        if (word == "else") {
            c.sawElse = true;
            c.active = c.enclosingActive && !c.taken;
        } else { // elif
            c.active = c.enclosingActive && !c.taken && condition(line);
        }
        c.taken = c.taken || c.active;
    }

    bool definedName(const std::vector<Token> &line, const std::string &word)
    {
        if (line.front().kind != TokenKind::Name)
            failAt(where(line.front()), "#" + word + " needs a name");
        return m_macros.count(line.front().text) != 0;
    }

    // defined(NAME) and defined NAME become 1 or 0, macros are expanded, other names are 0.
    bool condition(const std::vector<Token> &line)
    {
        std::vector<Token> expanded;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Token &token = line[i];
            if (token.kind == TokenKind::Name && token.text == "defined") {
                const bool parenthesised = i + 1 < line.size() && line[i + 1].text == "(";
                const std::size_t nameAt = i + (parenthesised ? 2 : 1);
                if (nameAt >= line.size() || line[nameAt].kind != TokenKind::Name
                    || (parenthesised && (nameAt + 1 >= line.size() || line[nameAt + 1].text != ")")))
                    failAt(where(token), "defined needs a name");
                Token value = token;
                value.kind = TokenKind::Number;
                value.number = m_macros.count(line[nameAt].text) ? 1 : 0;
                expanded.push_back(value);
                i = nameAt + (parenthesised ? 1 : 0);
            } else if (token.kind == TokenKind::Name && m_macros.count(token.text)) {
                std::vector<std::string> active;
                expand(token, token, active, expanded);
            } else {
                expanded.push_back(token);
            }
        }
        if (expanded.size() == 1)
            failAt(where(line.front()), "#if needs a condition");
        TokenCursor cursor(expanded, m_out.files);
        const std::int64_t value = readExpression(cursor, Operators::Conditions, [](const Token &) { return 0; });
        if (!cursor.atEnd())
            cursor.failHere("unexpected " + describe(cursor.peek()) + " in the condition");
        return value != 0;
    }

    void defineDirective(const Token &hash)
    {
        auto line = restOfLine();
        line.pop_back(); // the End token
        if (line.empty() || line.front().kind != TokenKind::Name)
            failAt(where(hash), "#define needs a name");
        Macro macro;
        macro.takesParameters =
            line.size() > 1 && line[1].text == "(" && line[1].kind == TokenKind::Punct && !line[1].spaceBefore;
        macro.body.assign(line.begin() + 1, line.end());
        m_macros[line.front().text] = std::move(macro);
    }

    void define(const std::string &name, std::vector<Token> body) { m_macros[name] = Macro{std::move(body), false}; }

    // The macro's tokens, themselves expanded, placed where the macro was named.
    void expand(const Token &name, const Token &use, std::vector<std::string> &active, std::vector<Token> &out)
    {
        const Macro &macro = m_macros.at(name.text);
        if (macro.takesParameters)
            failAt(where(use), name.text + " is a macro with parameters, which aiftool does not expand");
        if (active.size() >= kMaxMacroDepth)
            failAt(where(use), "macros nest too deep");
        active.push_back(name.text);
        for (const Token &token : macro.body) {
            if (token.kind == TokenKind::Name && m_macros.count(token.text)
                && std::find(active.begin(), active.end(), token.text) == active.end()) {
                expand(token, use, active, out);
                continue;
            }
            if (++m_expandedTokens > kMaxExpandedTokens)
                failAt(where(use), "the macros expand to more than a million tokens");
            Token placed = token;
            placed.file = use.file;
            placed.line = use.line;
            placed.column = use.column;
            placed.startsLine = false;
            out.push_back(placed);
        }
        active.pop_back();
    }

    void includeFile(const std::string &include, const Token &hash)
    {
        const bool system = include.front() == '<';
        const std::string name = include.substr(1);
        if (isPlatformHeader(name))
            return;
        if (m_stack.size() >= kMaxIncludeDepth)
            failAt(where(hash), "includes nest too deep");
        const std::filesystem::path folders[] = {m_stack.back().path.parent_path(), m_stack.front().path.parent_path()};
        for (const auto &folder : folders) {
            const std::filesystem::path path = folder / name;
            if (auto text = m_load(path)) {
                open(std::move(*text), path.string(), path);
                return;
            }
        }
        if (!system)
            failAt(where(hash), "cannot read the included file \"" + name + "\"");
        m_out.warnings.push_back({where(hash), "<" + name + "> not found beside the source; passed over"});
    }

    const FileLoader &m_load;
    const InstructionHandler &m_onInstructions;
    std::deque<std::string> m_texts; // lexers point into these
    std::vector<OpenFile> m_stack;
    std::vector<Conditional> m_conditionals;
    std::map<std::string, Macro> m_macros;
    Preprocessed m_out;
    bool m_started = false;
    std::size_t m_expandedTokens = 0;
    int m_endLine = 1;
    int m_endColumn = 1;
};

} // namespace

Preprocessed preprocess(std::string mainText, std::string mainName, const std::filesystem::path &mainPath,
                        const FileLoader &load, const InstructionHandler &onInstructions)
{
    return Preprocessor(load, onInstructions).run(std::move(mainText), std::move(mainName), mainPath);
}

} // namespace aiftool
