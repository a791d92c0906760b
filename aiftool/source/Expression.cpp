#include "Expression.h"

#include <array>
#include <limits>

namespace aiftool {

namespace {

struct BinaryOperator
{
    std::string_view text;
    int level; // higher binds tighter
    bool condition;
};

constexpr std::array<BinaryOperator, 18> kBinary = {{
    {"||", 1, true},
    {"&&", 2, true},
    {"|", 3, false},
    {"^", 4, false},
    {"&", 5, false},
    {"==", 6, true},
    {"!=", 6, true},
    {"<", 7, true},
    {">", 7, true},
    {"<=", 7, true},
    {">=", 7, true},
    {"<<", 8, false},
    {">>", 8, false},
    {"+", 9, false},
    {"-", 9, false},
    {"*", 10, false},
    {"/", 10, false},
    {"%", 10, false},
}};

class Reader
{
public:
    Reader(TokenCursor &cursor, Operators operators, const NameValue &nameValue)
        : m_cursor(cursor)
        , m_conditions(operators == Operators::Conditions)
        , m_nameValue(nameValue)
    { }

    std::int64_t expression(int minLevel = 1)
    {
        std::int64_t left = unary();
        for (;;) {
            const BinaryOperator *op = binaryHere();
            if (!op || op->level < minLevel)
                return left;
            const Token &token = m_cursor.take();
            const std::int64_t right = expression(op->level + 1);
            left = apply(*op, left, right, token);
        }
    }

private:
    const BinaryOperator *binaryHere() const
    {
        if (m_cursor.peek().kind != TokenKind::Punct)
            return nullptr;
        for (const auto &op : kBinary) {
            if (op.text == m_cursor.peek().text && (m_conditions || !op.condition))
                return &op;
        }
        return nullptr;
    }

    std::int64_t unary()
    {
        const Token &token = m_cursor.peek();
        if (m_cursor.takePunct("-"))
            return checked(token, 0, unary(), [](std::int64_t a, std::int64_t b, std::int64_t *r) {
                return __builtin_sub_overflow(a, b, r);
            });
        if (m_cursor.takePunct("+"))
            return unary();
        if (m_cursor.takePunct("~"))
            return ~unary();
        if (m_conditions && m_cursor.takePunct("!"))
            return unary() == 0 ? 1 : 0;
        return primary();
    }

    std::int64_t primary()
    {
        const Token &token = m_cursor.take();
        switch (token.kind) {
        case TokenKind::Number:
            return token.number;
        case TokenKind::Name:
            return m_nameValue(token);
        case TokenKind::Punct:
            if (token.text == "(") {
                const std::int64_t value = expression();
                m_cursor.expect(")", "to close the parenthesis");
                return value;
            }
            break;
        default:
            break;
        }
        failAt(m_cursor.where(token), "expected a number, found " + describe(token));
    }

    template <class Op> std::int64_t checked(const Token &at, std::int64_t a, std::int64_t b, Op op)
    {
        std::int64_t result = 0;
        if (op(a, b, &result))
            failAt(m_cursor.where(at), "the value does not fit 64 bits");
        return result;
    }

    std::int64_t apply(const BinaryOperator &op, std::int64_t a, std::int64_t b, const Token &at)
    {
        const std::string_view o = op.text;
        if (o == "+")
            return checked(at, a, b, [](std::int64_t x, std::int64_t y, std::int64_t *r) {
                return __builtin_add_overflow(x, y, r);
            });
        if (o == "-")
            return checked(at, a, b, [](std::int64_t x, std::int64_t y, std::int64_t *r) {
                return __builtin_sub_overflow(x, y, r);
            });
        if (o == "*")
            return checked(at, a, b, [](std::int64_t x, std::int64_t y, std::int64_t *r) {
                return __builtin_mul_overflow(x, y, r);
            });
        if (o == "/" || o == "%") {
            if (b == 0)
                failAt(m_cursor.where(at), "division by zero");
            if (a == std::numeric_limits<std::int64_t>::min() && b == -1)
                failAt(m_cursor.where(at), "the value does not fit 64 bits");
            return o == "/" ? a / b : a % b;
        }
        if (o == "<<" || o == ">>") {
            if (b < 0 || b > 63)
                failAt(m_cursor.where(at), "a shift by " + std::to_string(b) + " bits");
            const auto bits = static_cast<std::uint64_t>(a);
            return o == "<<" ? static_cast<std::int64_t>(bits << b) : a >> b;
        }
        if (o == "&")
            return a & b;
        if (o == "^")
            return a ^ b;
        if (o == "|")
            return a | b;
        if (o == "&&")
            return a != 0 && b != 0;
        if (o == "||")
            return a != 0 || b != 0;
        if (o == "==")
            return a == b;
        if (o == "!=")
            return a != b;
        if (o == "<")
            return a < b;
        if (o == ">")
            return a > b;
        if (o == "<=")
            return a <= b;
        return a >= b;
    }

    TokenCursor &m_cursor;
    bool m_conditions;
    const NameValue &m_nameValue;
};

} // namespace

std::int64_t readExpression(TokenCursor &cursor, Operators operators, const NameValue &nameValue)
{
    return Reader(cursor, operators, nameValue).expression();
}

} // namespace aiftool
