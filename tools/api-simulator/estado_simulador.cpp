/*
 * Keeps the simulator's users, companies and login sessions in memory, together with the text and
 * time helpers they use. AbrirSessao creates a session with a renewal token and an access token,
 * RenovarSessao swaps the first and adds another of the second, and EncerrarSessao removes the
 * session with its tokens. FSessoes is keyed by session id and the two token maps lead to such an
 * id, so the three must change together. The methods take no lock, so calls from several threads
 * must be serialised by the caller.
 */
#include "tools/api-simulator/estado_simulador.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// Changes only A to Z and ignores the locale; the bytes of accented UTF-8 letters pass through
// unchanged.
std::string MinusculasASCII(std::string_view ATexto)
{
    std::string resultado(ATexto);
    for (char &c : resultado)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return resultado;
}

std::vector<unsigned char> BytesAleatorios(std::size_t AQuantidade)
{
    std::vector<unsigned char> bytes(AQuantidade);
    // RAND_bytes returns 1 only on success. Throwing keeps the zero-filled buffer from being used
    // as a token or an id.
    if (RAND_bytes(bytes.data(), int(bytes.size())) != 1)
        throw std::runtime_error("O gerador de números aleatórios do sistema falhou.");
    return bytes;
}

// Writes two digits per byte, high half first, so the byte 0xA7 becomes "a7".
std::string Hexadecimal(const std::vector<unsigned char> &ABytes)
{
    static const char digitos[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(ABytes.size() * 2);
    for (unsigned char b : ABytes) {
        texto.push_back(digitos[b >> 4]);
        texto.push_back(digitos[b & 0x0F]);
    }
    return texto;
}

// An end already reached gives 0, never a negative number. Fractions are cut, so 1.9 seconds left
// gives 1 and half a second gives 0.
int SegundosAte(TInstanteSimulador AAgora, TInstanteSimulador AFim)
{
    if (AFim <= AAgora)
        return 0;
    return int(std::chrono::duration_cast<std::chrono::seconds>(AFim - AAgora).count());
}

} // namespace

// Drops every byte up to the blank, so tabs, line breaks and control characters go too. The
// unsigned cast matters: as signed values, UTF-8 bytes would be negative and be trimmed as well.
// The result is a view into the caller's text and must not outlive it.
std::string_view SemBrancosNasPontas(std::string_view ATexto)
{
    while (!ATexto.empty() && static_cast<unsigned char>(ATexto.front()) <= ' ')
        ATexto.remove_prefix(1);
    while (!ATexto.empty() && static_cast<unsigned char>(ATexto.back()) <= ' ')
        ATexto.remove_suffix(1);
    return ATexto;
}

TInstanteSimulador RelogioSistemaSimulador()
{
    return std::chrono::system_clock::now();
}

// Gives the same moment on every call, with no fraction of a second, so anything dated with this
// clock can be repeated exactly.
TInstanteSimulador InstanteDemonstracaoSimulador()
{
    using namespace std::chrono;
    return sys_days(year(2026) / December / 10) + hours(11) + minutes(30);
}

std::string TextoInstanteUtcSimulador(TInstanteSimulador AInstante)
{
    using namespace std::chrono;
    // floor rounds towards the past, not towards zero, so the time of day is never negative: one
    // millisecond before 1970 is 23:59:59.999 of the day before.
    const auto ms = floor<milliseconds>(AInstante);
    const sys_days dia = floor<days>(ms);
    const year_month_day data(dia);
    const hh_mm_ss hora(ms - dia);
    char texto[40];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02uT%02d:%02d:%02d", int(data.year()),
                  unsigned(data.month()), unsigned(data.day()), int(hora.hours().count()),
                  int(hora.minutes().count()), int(hora.seconds().count()));
    std::string resultado = texto;
    // The fraction is written only when there is one, with three digits: 5 ms becomes ".005".
    // LerInstanteUtcSimulador accepts both forms.
    if (const auto milesimos = hora.subseconds().count(); milesimos != 0) {
        std::snprintf(texto, sizeof texto, ".%03d", int(milesimos));
        resultado += texto;
    }
    return resultado + "Z";
}

// Accepts YYYY-MM-DDThh:mm:ss, then optionally a point and one to three digits, then Z, and
// nothing else. Other text, a time offset included, gives an empty result rather than an
// exception.
std::optional<TInstanteSimulador> LerInstanteUtcSimulador(std::string_view ATexto)
{
    using namespace std::chrono;
    const auto numero = [&ATexto](std::size_t AInicio, std::size_t ATamanho) -> std::optional<int> {
        // The length is checked first, so substr never starts past the end of a short text. Signs
        // and blanks are refused because only digits pass the loop.
        if (AInicio + ATamanho > ATexto.size())
            return std::nullopt;
        int valor = 0;
        for (const char c : ATexto.substr(AInicio, ATamanho)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            valor = valor * 10 + (c - '0');
        }
        return valor;
    };
    const auto separador = [&ATexto](std::size_t APosicao, char ACaractere) {
        return APosicao < ATexto.size() && ATexto[APosicao] == ACaractere;
    };
    const auto ano = numero(0, 4), mes = numero(5, 2), dia = numero(8, 2);
    const auto hora = numero(11, 2), minuto = numero(14, 2), segundo = numero(17, 2);
    // The missing-number tests stand first, so the values are dereferenced only when they exist. A
    // second of 60 is refused.
    if (!ano || !mes || !dia || !hora || !minuto || !segundo || !separador(4, '-') || !separador(7, '-') ||
        !separador(10, 'T') || !separador(13, ':') || !separador(16, ':') || *hora > 23 || *minuto > 59 ||
        *segundo > 59)
        return std::nullopt;
    const year_month_day data{year(*ano), month(unsigned(*mes)), day(unsigned(*dia))};
    // Catches days that fit two digits but not the calendar, such as 30 February.
    if (!data.ok())
        return std::nullopt;
    // The fixed part takes positions 0 to 18, so a point or the Z must stand at 19.
    std::size_t posicao = 19;
    int milesimos = 0;
    if (separador(posicao, '.')) {
        // Counting goes on to four digits so that a fourth one is noticed and refused instead of
        // being silently left over.
        std::size_t casas = 0;
        while (posicao + 1 + casas < ATexto.size() && casas < 4 && ATexto[posicao + 1 + casas] >= '0' &&
               ATexto[posicao + 1 + casas] <= '9')
            ++casas;
        if (casas == 0 || casas > 3)
            return std::nullopt;
        milesimos = *numero(posicao + 1, casas);
        // Scales the digits to milliseconds: ".5" is read as 5 and becomes 50, then 500; ".25"
        // becomes 250.
        for (std::size_t i = casas; i < 3; ++i)
            milesimos *= 10;
        posicao += 1 + casas;
    }
    // Exactly one character must remain and it must be Z. The length test comes first and keeps
    // the index within the text.
    if (posicao + 1 != ATexto.size() || ATexto[posicao] != 'Z')
        return std::nullopt;
    return sys_days(data) + hours(*hora) + minutes(*minuto) + seconds(*segundo) + milliseconds(milesimos);
}

std::string TextoAleatorioHex(std::size_t ABytes)
{
    return Hexadecimal(BytesAleatorios(ABytes));
}

std::string NovoUUIDSimulador()
{
    std::vector<unsigned char> bytes = BytesAleatorios(16);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    // Bytes 6 and 8 open the third and fourth groups, so the third starts with 4 and the fourth
    // with 8, 9, a or b.
    const std::string hex = Hexadecimal(bytes);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) +
           '-' + hex.substr(20);
}

TEstadoSimulador::TEstadoSimulador(TRelogioSimulador ARelogio, std::chrono::seconds AExpiracaoAcesso,
                                   std::chrono::seconds AExpiracaoRenovacao)
    : FRelogio(std::move(ARelogio))
    , FExpiracaoAcesso(AExpiracaoAcesso)
    , FExpiracaoRenovacao(AExpiracaoRenovacao)
{
    // An empty clock is refused at construction, so the methods that ask for the time may rely on
    // having one.
    if (!FRelogio)
        throw std::invalid_argument("O relógio do simulador deve ser informado.");
}

TUsuarioSimulado *TEstadoSimulador::UsuarioPorLogin(std::string_view ALogin)
{
    // Only the login being searched is trimmed; a stored login with blanks at its ends would never
    // match. The result points into Usuarios and holds only while that element stays in place; no
    // match gives nullptr.
    const std::string procurado = MinusculasASCII(SemBrancosNasPontas(ALogin));
    for (TUsuarioSimulado &usuario : Usuarios)
        if (MinusculasASCII(usuario.Login) == procurado)
            return &usuario;
    return nullptr;
}

TUsuarioSimulado *TEstadoSimulador::UsuarioPorId(int AId)
{
    for (TUsuarioSimulado &usuario : Usuarios)
        if (usuario.Id == AId)
            return &usuario;
    return nullptr;
}

const TEmpresaSimulada *TEstadoSimulador::EmpresaPorId(int AId) const
{
    for (const TEmpresaSimulada &empresa : Empresas)
        if (empresa.Id == AId)
            return &empresa;
    return nullptr;
}

// The company must be in the user's list, the unit must belong to that company, and any unit list
// set for the user there must contain it. System administrators get no exemption.
bool TEstadoSimulador::UsuarioPodeUsar(const TUsuarioSimulado &AUsuario, int AIdEmpresa, int AIdUnidade) const
{
    if (std::find(AUsuario.IdsEmpresas.begin(), AUsuario.IdsEmpresas.end(), AIdEmpresa) ==
        AUsuario.IdsEmpresas.end())
        return false;
    const TEmpresaSimulada *empresa = EmpresaPorId(AIdEmpresa);
    if (!empresa || std::none_of(empresa->Unidades.begin(), empresa->Unidades.end(),
                                 [AIdUnidade](const TUnidadeSimulada &u) { return u.Id == AIdUnidade; }))
        return false;
    const auto acesso = AUsuario.AcessosPorEmpresa.find(AIdEmpresa);
    // No entry or an empty unit list means every unit of the company. The demo operator, with no
    // entry, may use units 101 and 102 of company 1, while 201 was already refused above.
    if (acesso == AUsuario.AcessosPorEmpresa.end() || acesso->second.IdsUnidades.empty())
        return true;
    const std::vector<int> &unidades = acesso->second.IdsUnidades;
    return std::find(unidades.begin(), unidades.end(), AIdUnidade) != unidades.end();
}

const std::vector<std::string> &TEstadoSimulador::PermissoesNaEmpresa(const TUsuarioSimulado &AUsuario,
                                                                      int AIdEmpresa) const
{
    // Gives the returned reference something lasting to refer to when the user has no entry for
    // the company.
    static const std::vector<std::string> nenhuma;
    // Without AcessosDoCadastro the same codes hold for every company. With it only the company's
    // own entry counts, and a missing entry means no permission.
    if (!AUsuario.AcessosDoCadastro)
        return AUsuario.Permissoes;
    const auto acesso = AUsuario.AcessosPorEmpresa.find(AIdEmpresa);
    return acesso == AUsuario.AcessosPorEmpresa.end() ? nenhuma : acesso->second.Permissoes;
}

bool TEstadoSimulador::UsuarioPossuiPermissao(const TUsuarioSimulado &AUsuario, int AIdEmpresa,
                                              std::string_view ACodigo) const
{
    // Administrators pass before any lookup, so even a code that exists nowhere is granted to
    // them.
    if (AUsuario.AdministradorSistema)
        return true;
    const std::string procurado = MinusculasASCII(ACodigo);
    const std::vector<std::string> &codigos = PermissoesNaEmpresa(AUsuario, AIdEmpresa);
    return std::any_of(codigos.begin(), codigos.end(),
                       [&procurado](const std::string &c) { return MinusculasASCII(c) == procurado; });
}

std::string TEstadoSimulador::EmitirTokenAcesso(const std::string &AIdSessao)
{
    std::string token = "qvat_" + TextoAleatorioHex(32);
    // Earlier access tokens of the session are not removed: each stays usable until its own expiry
    // or the end of the session.
    FTokensAcesso[token] = TTokenAcessoSimulado{AIdSessao, Agora() + FExpiracaoAcesso};
    return token;
}

void TEstadoSimulador::DescartarSessoesVencidas()
{
    const TInstanteSimulador agora = Agora();
    // The ids are gathered first because EncerrarSessao erases from FSessoes, which would break a
    // loop still standing on the erased entry.
    std::vector<std::string> vencidas;
    for (const auto &[id, sessao] : FSessoes)
        if (sessao.ExpiraRenovacao <= agora)
            vencidas.push_back(id);
    for (const std::string &id : vencidas)
        EncerrarSessao(id);
}

TTokensEmitidos TEstadoSimulador::AbrirSessao(int AIdUsuario)
{
    // Abandoned sessions are cleared here, since the lookups leave them in place. After this, the
    // renewal token of a cleared session is reported as unknown, no longer as expired.
    DescartarSessoesVencidas();
    TSessaoSimulada sessao;
    sessao.Id = NovoUUIDSimulador();
    sessao.IdUsuario = AIdUsuario;
    sessao.TokenRenovacao = "qvrt_" + TextoAleatorioHex(32);
    sessao.ExpiraRenovacao = Agora() + FExpiracaoRenovacao;
    FTokensRenovacao[sessao.TokenRenovacao] = sessao.Id;
    const std::string tokenAcesso = EmitirTokenAcesso(sessao.Id);
    // Must be filled before the session is moved into the map, because the move may leave its
    // token empty.
    const TTokensEmitidos emitidos{tokenAcesso, sessao.TokenRenovacao, int(FExpiracaoAcesso.count()),
                                   int(FExpiracaoRenovacao.count())};
    FSessoes.emplace(sessao.Id, std::move(sessao));
    return emitidos;
}

TTokensEmitidos TEstadoSimulador::RenovarSessao(TSessaoSimulada &ASessao)
{
    // The old token is erased while the session still holds it, so each renewal token works for
    // one renewal only.
    FTokensRenovacao.erase(ASessao.TokenRenovacao);
    ASessao.TokenRenovacao = "qvrt_" + TextoAleatorioHex(32);
    FTokensRenovacao[ASessao.TokenRenovacao] = ASessao.Id;
    const TInstanteSimulador agora = Agora();
    // ExpiraRenovacao is not extended: a session with 3600 seconds for renewal, renewed after 600,
    // reports 3000 left. Renewing therefore never prolongs the session itself.
    return TTokensEmitidos{EmitirTokenAcesso(ASessao.Id), ASessao.TokenRenovacao,
                           int(FExpiracaoAcesso.count()), SegundosAte(agora, ASessao.ExpiraRenovacao)};
}

TSessaoSimulada *TEstadoSimulador::SessaoPorTokenAcesso(const std::string &AToken, TSituacaoToken &ASituacao)
{
    const auto token = FTokensAcesso.find(AToken);
    // A token that is not in the map and one whose session is gone both end as unknown.
    const auto sessao = token == FTokensAcesso.end() ? FSessoes.end() : FSessoes.find(token->second.IdSessao);
    if (sessao == FSessoes.end()) {
        ASituacao = TSituacaoToken::Desconhecido;
        return nullptr;
    }
    // The expiry instant itself already counts as expired. The token is not erased, so asking
    // again gives the same answer while the session exists.
    if (token->second.Expira <= Agora()) {
        ASituacao = TSituacaoToken::Expirado;
        return nullptr;
    }
    ASituacao = TSituacaoToken::Valido;
    return &sessao->second;
}

TSessaoSimulada *TEstadoSimulador::SessaoPorTokenRenovacao(const std::string &AToken,
                                                           TSituacaoToken &ASituacao)
{
    const auto token = FTokensRenovacao.find(AToken);
    const auto sessao = token == FTokensRenovacao.end() ? FSessoes.end() : FSessoes.find(token->second);
    if (sessao == FSessoes.end()) {
        ASituacao = TSituacaoToken::Desconhecido;
        return nullptr;
    }
    // The limit is read from the session, not from the token, so a swapped token inherits the time
    // that was left.
    if (sessao->second.ExpiraRenovacao <= Agora()) {
        ASituacao = TSituacaoToken::Expirado;
        return nullptr;
    }
    ASituacao = TSituacaoToken::Valido;
    return &sessao->second;
}

void TEstadoSimulador::EncerrarSessao(const std::string &AIdSessao)
{
    // A copy: the caller may have passed the id held by the session being erased.
    const std::string id = AIdSessao;
    const auto sessao = FSessoes.find(id);
    // An unknown id is ignored, so ending the same session twice does no harm.
    if (sessao == FSessoes.end())
        return;
    // Has to come before the session is erased, since the token is read from it.
    FTokensRenovacao.erase(sessao->second.TokenRenovacao);
    FSessoes.erase(sessao);
    // The session does not list its access tokens, so the whole map is searched for those bearing
    // its id.
    std::erase_if(FTokensAcesso, [&id](const auto &par) { return par.second.IdSessao == id; });
}

void TEstadoSimulador::EncerrarSessoesDoUsuario(int AIdUsuario)
{
    // Gathered before ending any, for the same reason as in DescartarSessoesVencidas.
    std::vector<std::string> ids;
    for (const auto &[id, sessao] : FSessoes)
        if (sessao.IdUsuario == AIdUsuario)
            ids.push_back(id);
    for (const std::string &id : ids)
        EncerrarSessao(id);
}

namespace {

// A Latin-1 letter (U+0000 to U+00FF) in lower case and, when asked, without its accent.
unsigned DobrarLetra(unsigned ACaractere, bool ASemAcentos)
{
    unsigned c = ACaractere;
    if (c >= 'A' && c <= 'Z')
        return c + ('a' - 'A');
    // In Latin-1 these capitals lie 0x20 below their small letters: É is 0xC9 and é is 0xE9.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À to Þ, but not ×
        c += 0x20;
    if (!ASemAcentos || c < 0xE0)
        return c;
    if (c <= 0xE5)
        return 'a';
    if (c == 0xE7)
        return 'c';
    if (c >= 0xE8 && c <= 0xEB)
        return 'e';
    if (c >= 0xEC && c <= 0xEF)
        return 'i';
    if (c == 0xF1)
        return 'n';
    if ((c >= 0xF2 && c <= 0xF6) || c == 0xF8)
        return 'o';
    if (c >= 0xF9 && c <= 0xFC)
        return 'u';
    if (c == 0xFD || c == 0xFF)
        return 'y';
    // What is left has no plain base letter here, such as æ, ð and þ, and keeps its form.
    return c;
}

// The UTF-8 text with its letters folded as DobrarLetra does. Portuguese needs no letter beyond Latin-1, and
// every Latin-1 letter from U+00C0 on is a two-byte sequence led by 0xC3; any other byte passes unchanged.
} // namespace

std::string DobrarTextoSimulador(std::string_view ATexto, bool ASemAcentos)
{
    std::string resultado;
    resultado.reserve(ATexto.size());
    for (std::size_t i = 0; i < ATexto.size(); ++i) {
        const auto byte = static_cast<unsigned char>(ATexto[i]);
        if (byte < 0x80) {
            resultado.push_back(char(DobrarLetra(byte, ASemAcentos)));
            continue;
        }
        // Requires a second byte that is a continuation byte. A text cut after 0xC3 is copied as
        // it stands and nothing beyond its end is read.
        const bool latino = byte == 0xC3 && i + 1 < ATexto.size() &&
                            (static_cast<unsigned char>(ATexto[i + 1]) & 0xC0) == 0x80;
        if (!latino) {
            resultado.push_back(ATexto[i]);
            continue;
        }
        // É is C3 89: the low six bits of 89 give 9, and 0xC0 + 9 is 0xC9. It folds to 0xE9, or to
        // a plain e without accents.
        const unsigned letra =
            DobrarLetra(0xC0u + (static_cast<unsigned char>(ATexto[i + 1]) & 0x3Fu), ASemAcentos);
        ++i;
        // A letter that lost its accent takes one byte. Otherwise it is encoded again in two: 0xE9
        // gives C3 A9. The result is never longer than the input, so the space reserved is enough.
        if (letra < 0x80) {
            resultado.push_back(char(letra));
        } else {
            resultado.push_back(char(0xC0u | (letra >> 6)));
            resultado.push_back(char(0x80u | (letra & 0x3Fu)));
        }
    }
    return resultado;
}

// What a person typing a search expects to be ignored: blanks around it, letter case and accents.
std::string ChavePesquisaSimulador(std::string_view ATexto)
{
    // " São " and "SAO" both give "sao".
    return DobrarTextoSimulador(SemBrancosNasPontas(ATexto), true);
}

// Two descriptions are the same record when they differ only in blanks around them and letter case.
std::string ChaveDescricaoSimulador(std::string_view ATexto)
{
    // Accents are kept here, so "São" and "SÃO" share a key but "Sao" has another.
    return DobrarTextoSimulador(SemBrancosNasPontas(ATexto), false);
}
