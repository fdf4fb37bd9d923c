/*
 * Turns the loose text of paths, queries and JSON bodies into checked values for the route
 * handlers, and refuses bad input by throwing the error answer itself. Handlers can therefore use
 * a returned value without testing it again, except where a reader reports failure as 0, an empty
 * text or no value. Problems in the query or in the shape of the body are refused with 400, broken
 * field rules with 422 and an outdated version with 409. Amounts travel as decimal text but are
 * calculated as whole numbers of the smallest decimal place, which avoids binary fractions.
 */
#include "tools/api-simulator/registros_simulador.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>

// Ids above the int range become 0 instead of wrapping round to some other record's id. A path
// naming 3000000001 thus ends in the 404 of RegistroDoCaminho, which refuses ids that aren't
// positive.
int IdDoCaminho(const httplib::Request &APedido)
{
    const std::int64_t id = Id64DoCaminho(APedido);
    return id <= std::numeric_limits<int>::max() ? int(id) : 0;
}

// The route's pattern must capture the id in its first group. Text with anything after the digits,
// such as "12a", and numbers too large for 64 bits give 0.
std::int64_t Id64DoCaminho(const httplib::Request &APedido)
{
    const std::string texto = APedido.matches[1];
    std::int64_t id = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), id);
    return erro == std::errc() && fim == texto.data() + texto.size() ? id : 0;
}

// An absent parameter reads as empty text and so means no filter. The comparison is exact: "True"
// or "1" is refused.
bool LerFiltroAtivos(const httplib::Request &APedido, const char *ANome)
{
    const std::string valor = APedido.get_param_value(ANome);
    if (valor == "true")
        return true;
    if (valor == "false" || valor.empty())
        return false;
    throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                        std::string("O parâmetro \"") + ANome + "\" deve ser true ou false.");
}

// Only ATexto is folded here, so the caller must pass APesquisa already folded by
// ChavePesquisaSimulador, once for the whole list. An empty key is found in every text, so a blank
// search keeps all records.
bool Contem(std::string_view ATexto, const std::string &APesquisa)
{
    return ChavePesquisaSimulador(ATexto).find(APesquisa) != std::string::npos;
}

// The context comes first because permission codes are granted per company, and the session it
// yields tells which company to look in.
const TSessaoSimulada &SessaoPermitida(TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                       const char *ACodigo)
{
    const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
    ExigirPermissao(AEstado, sessao, ACodigo);
    return sessao;
}

// Nothing is thrown here; the caller throws the returned value.
ERespostaErro Invalido(const std::string &ACodigo, const std::string &AMensagem)
{
    return ERespostaErro(422, ACodigo, AMensagem);
}

std::string TextoOpcional(const TJSON &AObjeto, const char *ANome)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || membro->is_null())
        return {};
    // SemBrancosNasPontas returns a view, so it is copied into a string within the same
    // expression, while the text it points to still exists.
    return std::string(SemBrancosNasPontas(LerTexto(AObjeto, ANome)));
}

// An empty list passes. The result refers into ACorpo, which must outlive it.
const TJSON &ListaDoCorpo(const TJSON &ACorpo, const char *ANome)
{
    const auto membro = ACorpo.find(ANome);
    if (membro == ACorpo.end() || !membro->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O membro \"") + ANome + "\" deve ser uma lista.");
    return *membro;
}

TJSON TextoOuNulo(const std::string &ATexto)
{
    return ATexto.empty() ? TJSON(nullptr) : TJSON(ATexto);
}

TJSON IdOuNulo(std::int64_t AId)
{
    return AId > 0 ? TJSON(AId) : TJSON(nullptr);
}

// Trimming comes before the test, so a text made only of blanks is refused like an empty one.
std::string TextoObrigatorio(const TJSON &ACorpo, const char *ANome, const char *AMensagem)
{
    std::string texto(SemBrancosNasPontas(LerTexto(ACorpo, ANome)));
    if (texto.empty())
        throw ERespostaErro(422, "CAMPO_OBRIGATORIO", AMensagem);
    return texto;
}

// Call it before changing the record, since a refusal throws and undoes nothing. If the client
// read version 3 and the record is now at 4, the request ends here.
void ConferirVersao(const TJSON &ACorpo, std::int64_t AVersaoAtual)
{
    if (LerInteiro64(ACorpo, "versao") != AVersaoAtual)
        throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                            "Este cadastro foi alterado por outro usuário depois que você o abriu. Abra-o "
                            "novamente e refaça a alteração.");
}

std::int64_t LerParametroVersao(const httplib::Request &APedido)
{
    if (!APedido.has_param("versao"))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O parâmetro \"versao\" é obrigatório.");
    return std::strtoll(APedido.get_param_value("versao").c_str(), nullptr, 10);
}

// The text is split at its first point, so in "1.2.3" the second point lands in the decimals and
// fails the digit test. "5." and ".5" are refused as well: a point needs digits on both sides.
std::string LerDecimal(const TJSON &AObjeto, const char *ANome, std::size_t ACasas)
{
    const std::string texto = LerTexto(AObjeto, ANome);
    const std::size_t ponto = texto.find('.');
    const std::string inteira = texto.substr(0, ponto);
    const std::string fracao = ponto == std::string::npos ? std::string() : texto.substr(ponto + 1);
    const auto digitos = [](const std::string &AParte) {
        return std::all_of(AParte.begin(), AParte.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string semSinal = !inteira.empty() && inteira.front() == '-' ? inteira.substr(1) : inteira;
    if (semSinal.empty() || !digitos(semSinal) || !digitos(fracao) || fracao.size() > ACasas ||
        (ponto != std::string::npos && fracao.empty()))
        throw ERespostaErro(422, "CAMPO_INVALIDO", std::string("Campo inválido: ") + ANome + ".");
    return texto;
}

// casas is -1 until the point is seen, then counts decimals. With ACasas 2, "12.5" collects 125
// with one decimal and is padded once to 1250, while "7" is padded twice to 700. No digit is added
// once the number has passed 100000000000, which bounds it before the padding.
std::optional<std::int64_t> LerDecimalEscalado(const TJSON &AObjeto, const char *ANome, int ACasas,
                                               bool AAceitaNegativo)
{
    const auto membro = AObjeto.find(ANome);
    if (membro == AObjeto.end() || !membro->is_string())
        return std::nullopt;
    std::string_view texto = membro->get_ref<const std::string &>();
    const bool negativo = AAceitaNegativo && !texto.empty() && texto.front() == '-';
    if (negativo)
        texto.remove_prefix(1);
    std::int64_t inteiro = 0;
    int casas = -1;
    bool digito = false;
    for (const char c : texto) {
        if (c == '.' && casas < 0 && digito) {
            casas = 0;
            continue;
        }
        if (c < '0' || c > '9' || inteiro > 100000000000LL)
            return std::nullopt;
        digito = true;
        inteiro = inteiro * 10 + (c - '0');
        if (casas >= 0 && ++casas > ACasas)
            return std::nullopt;
    }
    if (!digito || casas == 0)
        return std::nullopt;
    for (int i = std::max(casas, 0); i < ACasas; ++i)
        inteiro *= 10;
    return negativo ? -inteiro : inteiro;
}

// Zeros are put in front until a digit is left before the point. With two decimals, 5 becomes
// "005" and then "0.05". The sign is set aside first so that it doesn't count as a digit.
std::string TextoDecimalEscalado(std::int64_t AValor, int ACasas)
{
    const bool negativo = AValor < 0;
    std::string digitos = std::to_string(negativo ? -AValor : AValor);
    if (digitos.size() <= static_cast<std::size_t>(ACasas))
        digitos.insert(0, ACasas + 1 - digitos.size(), '0');
    digitos.insert(digitos.size() - ACasas, 1, '.');
    return negativo ? "-" + digitos : digitos;
}

// APadrao is returned without a range check. A parameter that is present but empty isn't absent:
// it fails to parse and is a 400.
int LerParametroInteiro(const httplib::Request &APedido, const char *ANome, int APadrao, int AMinimo,
                        int AMaximo)
{
    if (!APedido.has_param(ANome))
        return APadrao;
    const std::string texto = APedido.get_param_value(ANome);
    int valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (erro != std::errc() || fim != texto.data() + texto.size() || valor < AMinimo || valor > AMaximo)
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" vai de " + std::to_string(AMinimo) +
                                " a " + std::to_string(AMaximo) + ".");
    return valor;
}

// The 128-bit dividend leaves room for the product of two 64-bit amounts. Rounding works on the
// absolute value, so signs mirror each other: with divisor 10, 25 gives 2, 35 gives 4 and -35
// gives -4. ADivisor must be positive and the quotient must fit 64 bits.
std::int64_t DividirArredondandoPar(__int128 AValor, std::int64_t ADivisor)
{
    const bool negativo = AValor < 0;
    const __int128 absoluto = negativo ? -AValor : AValor;
    __int128 quociente = absoluto / ADivisor;
    const __int128 resto = absoluto % ADivisor;
    if (resto * 2 > ADivisor || (resto * 2 == ADivisor && quociente % 2 != 0))
        ++quociente;
    return std::int64_t(negativo ? -quociente : quociente);
}

// The exponent may go up to 18, the largest power of ten that fits 64 bits.
std::int64_t PotenciaDez(int AExpoente)
{
    std::int64_t valor = 1;
    for (int i = 0; i < AExpoente; ++i)
        valor *= 10;
    return valor;
}

// The first call is made only for its refusals. The second also turns away what the first lets
// through, negative and very large amounts. With ACasas 2, "3.5" gives 350.
std::int64_t LerDecimalExigido(const TJSON &AObjeto, const char *ANome, int ACasas)
{
    LerDecimal(AObjeto, ANome, std::size_t(ACasas));
    const auto valor = LerDecimalEscalado(AObjeto, ANome, ACasas);
    if (!valor)
        throw ERespostaErro(422, "CAMPO_INVALIDO", std::string("Campo inválido: ") + ANome + ".");
    return *valor;
}

bool DiaValidoSimulador(const std::string &ATexto)
{
    if (ATexto.size() != 10 || ATexto[4] != '-' || ATexto[7] != '-')
        return false;
    const auto numero = [&ATexto](std::size_t AInicio, std::size_t ATamanho) {
        return std::atoi(ATexto.substr(AInicio, ATamanho).c_str());
    };
    // The calendar check catches days with the right shape that don't exist, such as 2026-02-29.
    return std::chrono::year_month_day{std::chrono::year(numero(0, 4)),
                                       std::chrono::month(unsigned(numero(5, 2))),
                                       std::chrono::day(unsigned(numero(8, 2)))}
        .ok();
}

// A member that isn't text is read as empty, which is no day, so it gets the same 422. An empty
// string is refused even when the day is optional; only null or absence means none.
std::string LerDiaSimulador(const TJSON &AObjeto, const char *ANome, bool AObrigatoria)
{
    const auto membro = AObjeto.find(ANome);
    if (!AObrigatoria && (membro == AObjeto.end() || membro->is_null()))
        return {};
    const std::string texto =
        membro != AObjeto.end() && membro->is_string() ? membro->get<std::string>() : "";
    if (DiaValidoSimulador(texto))
        return texto;
    throw ERespostaErro(422, "CAMPO_INVALIDO", std::string("Campo inválido: ") + ANome + ".");
}

std::string LerParametroDiaSimulador(const httplib::Request &APedido, const char *ANome)
{
    const std::string texto = APedido.get_param_value(ANome);
    if (!texto.empty() && !DiaValidoSimulador(texto))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O parâmetro \"") + ANome + "\" deve ser uma data AAAA-MM-DD.");
    return texto;
}

// Never refuses: a handler that needs a reason must test for empty itself.
std::string LerMotivoSimulador(const TJSON &ACorpo)
{
    const auto membro = ACorpo.find("motivo");
    return membro != ACorpo.end() && membro->is_string()
               ? std::string(SemBrancosNasPontas(membro->get<std::string>()))
               : std::string();
}

// The name is copied as it is now, so a later rename doesn't change past steps. An unknown user
// keeps the id with an empty name, and the step still counts as taken.
TUsuarioAcaoSimulada UsuarioAcaoSimulada(TEstadoSimulador &AEstado, int AIdUsuario)
{
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(AIdUsuario);
    return {AIdUsuario, usuario ? usuario->NomeExibicao : std::string(), AEstado.Agora()};
}

// The id decides, because an unset Em holds the clock's epoch and would be written as a day in
// 1970.
TJSON InstanteAcaoOuNulo(const TUsuarioAcaoSimulada &AAcao)
{
    return AAcao.Id > 0 ? TJSON(TextoInstanteUtcSimulador(AAcao.Em)) : TJSON(nullptr);
}
