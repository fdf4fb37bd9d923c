/*
 * Simulates sign-up and sign-in discovery for a platform: a person proves an e-mail, sees the
 * environments tied to it, picks one, or registers a new company. The state lives in one
 * TPlataformaSimulada area, which the handlers share and which maps identifications, tokens,
 * cursors, registrations and environments. An identification is registered, sent a code and
 * confirmed, and that confirmation stores the token that listing, selection, preview and
 * finalisation ask for. A finalised registration is then driven by repeated execution calls until
 * its environment joins the list of the same e-mail. Bad input leaves a handler as an
 * ERespostaErro with a status and a code.
 */
#include "tools/api-simulator/rotas_plataforma.h"

#include "tools/api-simulator/rotas_simulador.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <iostream>
#include <regex>

namespace {

// The nil UUID has the right shape, so the pattern in ExigirUUID lets it through and it has to be
// refused by comparison.
const std::string UUIDNulo = "00000000-0000-0000-0000-000000000000";

// Each handler here calls this as its first statement, ahead of reading the body, because any
// later check may throw.
void SemCache(httplib::Response &AResposta)
{
    AResposta.set_header("Cache-Control", "no-store");
}

// Works on its own copy of the text. The lambda takes unsigned char because std::tolower is
// undefined for negative values, which bytes above 127 would be where char is signed.
std::string Minusculas(std::string ATexto)
{
    std::transform(ATexto.begin(), ATexto.end(), ATexto.begin(),
                   [](unsigned char C) { return char(std::tolower(C)); });
    return ATexto;
}

// Accepts only the lowercase hyphenated form, so the text can serve directly as a map key: the
// same UUID in capitals is refused with 400 rather than stored as a second entry. The pattern is
// static, so it is built once, on first use.
std::string ExigirUUID(const TJSON &ACorpo, const char *ANome)
{
    static const std::regex Formato("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    const std::string Valor = LerTexto(ACorpo, ANome);
    if (!std::regex_match(Valor, Formato) || Valor == UUIDNulo)
        throw ERespostaErro(400, "REQUISICAO_INVALIDA",
                            std::string("O membro ") + ANome + " deve ser um UUID.");
    return Valor;
}

// The whole text must match: exactly 43 letters, digits, hyphens or underscores. As '|' is not
// among them, a token that passed here can be joined to a page position with that sign and still
// be split without doubt.
std::string ExigirCredencial(const std::string &AValor)
{
    static const std::regex Formato("[A-Za-z0-9_-]{43}");
    if (!std::regex_match(AValor, Formato))
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Credencial inválida.");
    return AValor;
}

// Calling rfind with position 0 tests only the start of the header, so it works as a prefix check.
// An absent header reads as empty text and fails the same way. The 7 skips "Bearer " with its
// space.
std::string Portador(const httplib::Request &APedido)
{
    const std::string Autorizacao = APedido.get_header_value("Authorization");
    if (Autorizacao.rfind("Bearer ", 0) != 0)
        throw ERespostaErro(401, "IDENTIFICACAO_NAO_AUTORIZADA", "Identificação não autorizada.");
    return Autorizacao.substr(7);
}

// An unknown token gets the same 401 as a missing header. Callers may index TokensDescoberta with
// the result, since the entry is known to exist at that point.
std::string ExigirToken(TPlataformaSimulada &APlataforma, const httplib::Request &APedido)
{
    const std::string Token = Portador(APedido);
    if (!APlataforma.TokensDescoberta.count(Token))
        throw ERespostaErro(401, "IDENTIFICACAO_NAO_AUTORIZADA", "Identificação não autorizada.");
    return Token;
}

// Gives exactly six digits. The remainder is at most 999999, so the text never exceeds six
// characters and the padding count cannot go below zero; 4217, for example, becomes "004217".
// Codes must be handled as text, or the leading zeros would be lost.
std::string NovoCodigo()
{
    const std::string Hex = TextoAleatorioHex(4);
    const unsigned long Numero = std::stoul(Hex, nullptr, 16) % 1000000;
    std::string Codigo = std::to_string(Numero);
    return std::string(6 - Codigo.size(), '0') + Codigo;
}

std::string Cursor()
{
    // 43 characters of the base64url alphabet.
    return (TextoAleatorioHex(22)).substr(0, 43);
}

// Adds the minutes to the simulator's own clock, not the system's, and drops the fraction of a
// second: 12:00:00.9 plus 30 minutes gives 12:30:00.
std::string Expiracao(TEstadoSimulador &AEstado, int AMinutos)
{
    return TextoInstanteUtcSimulador(
        std::chrono::floor<std::chrono::seconds>(AEstado.Agora() + std::chrono::minutes(AMinutos)));
}

// Turns a company name into a host: "Padaria Boa Vista" gives "padaria-boa-vista.quelvora.demo". A
// run of other bytes becomes a single hyphen and none is put at the start. It works byte by byte,
// so in the default C locale both bytes of an accented UTF-8 letter count as separators: "Pão &
// Cia" gives "p-o-cia".
std::string HostDe(const std::string &ANome)
{
    std::string Host;
    for (unsigned char C : ANome) {
        if (std::isalnum(C))
            Host += char(std::tolower(C));
        else if (!Host.empty() && Host.back() != '-')
            Host += '-';
    }
    // A name ending in punctuation leaves one hyphen behind, as in "Silva Ltda." before this step.
    while (!Host.empty() && Host.back() == '-')
        Host.pop_back();
    // Reached when the name has no usable character, such as "" or "!!!"; without it the host
    // would begin with a dot.
    if (Host.empty())
        Host = "empresa";
    // The limit of 40 applies to the name part alone, before the suffix is added.
    return Host.substr(0, 40) + ".quelvora.demo";
}

// Finds the identification by UUID and checks its credential. An unknown UUID and a wrong
// credential give the same 404, so the answer doesn't tell which one failed. The result refers to
// the stored entry: a code set or cleared through it stays for the next request.
TIdentificacaoSimulada &Identificacao(TPlataformaSimulada &APlataforma, const TJSON &ACorpo)
{
    const std::string UUID = ExigirUUID(ACorpo, "uuid_identificacao");
    const auto Item = APlataforma.Identificacoes.find(UUID);
    if (Item == APlataforma.Identificacoes.end() ||
        Item->second.Credencial != LerTexto(ACorpo, "credencial_identificacao"))
        throw ERespostaErro(404, "IDENTIFICACAO_NAO_ENCONTRADA", "Identificação não encontrada.");
    return Item->second;
}

// Same lookup for registrations, keyed by the request's UUID and its continuation credential. The
// execution handler relies on getting a reference, as it advances the stored step through it.
TCadastroSimulado &Cadastro(TPlataformaSimulada &APlataforma, const TJSON &ACorpo)
{
    const std::string UUID = ExigirUUID(ACorpo, "uuid_solicitacao");
    const auto Item = APlataforma.Cadastros.find(UUID);
    if (Item == APlataforma.Cadastros.end() ||
        Item->second.Credencial != LerTexto(ACorpo, "credencial_continuacao"))
        throw ERespostaErro(404, "CADASTRO_NAO_ENCONTRADO", "Cadastro não encontrado.");
    return Item->second;
}

} // namespace

// Seeds the demo environments first, then registers the handlers. The handlers capture nothing and
// reach the shared state through the TEstadoSimulador they are given on each call.
void RegistrarRotasPlataforma(TRotasSimulador &ARotas)
{
    {
        // The demo e-mail gets one available and one unavailable environment, so both values of
        // "situacao" show up in its list, and selecting the second one ends in 404.
        TPlataformaSimulada &Plataforma = ARotas.Estado().Area<TPlataformaSimulada>();
        Plataforma.Ambientes[EmailDemonstracaoPlataforma] = {
            {"3f2b8c1d-4e5a-4b6c-8d7e-9f0a1b2c3d4e", "Padaria Boa Vista", "boa-vista.quelvora.demo", true},
            {"6a7b8c9d-0e1f-4a2b-9c3d-4e5f6a7b8c9d", "Mercado Central", "mercado-central.quelvora.demo",
             false}};
    }

    ARotas.Post("/plataforma/identificacoes", [](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                                                 httplib::Response &AResposta) {
        // Credentials and tokens travel here: errors included, nothing may keep a copy.
        SemCache(AResposta);
        const TJSON Corpo = LerCorpoJSON(APedido);
        TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
        const std::string UUID = ExigirUUID(Corpo, "uuid_identificacao");
        const std::string Credencial = ExigirCredencial(LerTexto(Corpo, "credencial_identificacao"));
        const std::string Email = Minusculas(LerTexto(Corpo, "email"));
        const auto Existente = Plataforma.Identificacoes.find(UUID);
        // Registration can be repeated: the same UUID with the same credential and e-mail answers
        // 200 and leaves the entry alone, including a code already sent. Any difference is a 409,
        // so a second caller cannot take over an existing identification. The e-mail is compared
        // after lowercasing, so a change of case is no conflict.
        if (Existente != Plataforma.Identificacoes.end() &&
            (Existente->second.Credencial != Credencial || Existente->second.Email != Email))
            throw ERespostaErro(409, "IDENTIFICACAO_CONFLITO",
                                "Identificação já registrada com outros dados.");
        const bool Criada = Existente == Plataforma.Identificacoes.end();
        // The new entry starts with an empty code, which the confirmation handler reads as
        // "nothing to confirm yet".
        if (Criada)
            Plataforma.Identificacoes[UUID] = {Credencial, Email, {}};
        ResponderJSON(AResposta,
                      TJSON{{"uuid_identificacao", UUID},
                            {"situacao", "identificacao_registrada"},
                            {"expira_em_utc", Expiracao(AEstado, 30)}},
                      Criada ? 201 : 200);
    });

    ARotas.Post("/plataforma/identificacoes/confirmacao/envio",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    // Credentials and tokens travel here: errors included, nothing may keep a copy.
                    SemCache(AResposta);
                    TIdentificacaoSimulada &Item =
                        Identificacao(AEstado.Area<TPlataformaSimulada>(), LerCorpoJSON(APedido));
                    // Each send replaces the former code, so only the latest one confirms.
                    Item.Codigo = NovoCodigo();
                    // No mail leaves the simulator. The answer doesn't carry the code either, so
                    // whoever runs the simulator reads it from standard error.
                    std::cerr << "Código de confirmação para " << Item.Email << ": " << Item.Codigo
                              << std::endl;
                    ResponderJSON(AResposta, TJSON{{"situacao", "aceito_pelo_smtp"}}, 202);
                });

    ARotas.Post("/plataforma/identificacoes/confirmacao",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    // Credentials and tokens travel here: errors included, nothing may keep a copy.
                    SemCache(AResposta);
                    const TJSON Corpo = LerCorpoJSON(APedido);
                    TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
                    TIdentificacaoSimulada &Item = Identificacao(Plataforma, Corpo);
                    // The test for an empty code matters: without it, an empty "codigo" would
                    // equal the empty stored one before any send, or after a successful
                    // confirmation.
                    if (Item.Codigo.empty() || LerTexto(Corpo, "codigo") != Item.Codigo)
                        throw ERespostaErro(400, "CODIGO_INVALIDO", "Código inválido ou expirado.");
                    // The caller picks the token, and from here on it stands for the confirmed
                    // e-mail. A malformed token throws before the map is touched and before the
                    // code is cleared, so the same code can be tried again.
                    Plataforma.TokensDescoberta[ExigirCredencial(LerTexto(Corpo, "token_descoberta"))] =
                        Item.Email;
                    // Makes the code good for one confirmation; another needs a new send.
                    Item.Codigo.clear();
                    ResponderJSON(AResposta, TJSON{{"situacao", "identificado"},
                                                   {"expira_em_utc", Expiracao(AEstado, 60)}});
                });

    ARotas.Get("/plataforma/identificacoes/clientes",
               [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                   // Credentials and tokens travel here: errors included, nothing may keep a copy.
                   SemCache(AResposta);
                   TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
                   const std::string Token = ExigirToken(Plataforma, APedido);
                   int Limite = 50;
                   // std::stoi throws for text that isn't a number and for one too large for int;
                   // both become the same 400 as a limit outside 1 to 50.
                   try {
                       Limite = std::stoi(APedido.get_param_value("limite"));
                   } catch (const std::exception &) {
                       throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Limite inválido.");
                   }
                   if (Limite < 1 || Limite > 50)
                       throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Limite inválido.");
                   std::size_t Inicio = 0;
                   if (APedido.has_param("cursor")) {
                       const auto Item = Plataforma.Cursores.find(APedido.get_param_value("cursor"));
                       // A cursor is stored as token, '|' and next position. Requiring the
                       // caller's own token as prefix stops a cursor issued to one token from
                       // paging through another's list.
                       if (Item == Plataforma.Cursores.end() || Item->second.rfind(Token + "|", 0) != 0)
                           throw ERespostaErro(400, "CURSOR_INVALIDO", "Cursor inválido.");
                       Inicio = std::stoul(Item->second.substr(Token.size() + 1));
                   }
                   const std::vector<TAmbienteSimulado> &Ambientes =
                       Plataforma.Ambientes[Plataforma.TokensDescoberta[Token]];
                   TJSON Clientes = TJSON::array();
                   std::size_t i = Inicio;
                   // Stops at the end of the list or at a full page. With two environments and a
                   // limit of 1, the first page ends with i = 1 and stores a cursor for position
                   // 1; the second ends with i = 2 and returns a null cursor. An e-mail without
                   // environments gets an empty list.
                   for (; i < Ambientes.size() && Clientes.size() < std::size_t(Limite); ++i)
                       Clientes.push_back(
                           {{"uuid_ambiente", Ambientes[i].UUID},
                            {"nome_cliente", Ambientes[i].NomeCliente},
                            {"situacao", Ambientes[i].Disponivel ? "disponivel" : "indisponivel"}});
                   TJSON Proximo = nullptr;
                   if (i < Ambientes.size()) {
                       const std::string Novo = Cursor();
                       Plataforma.Cursores[Novo] = Token + "|" + std::to_string(i);
                       Proximo = Novo;
                   }
                   ResponderJSON(AResposta, TJSON{{"clientes", Clientes}, {"proximo_cursor", Proximo}});
               });

    ARotas.Post(
        "/plataforma/identificacoes/clientes/selecao",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            // Credentials and tokens travel here: errors included, nothing may keep a copy.
            SemCache(AResposta);
            TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
            const std::string Token = ExigirToken(Plataforma, APedido);
            const std::string UUID = ExigirUUID(LerCorpoJSON(APedido), "uuid_ambiente");
            // Searches only the environments of the token's e-mail. One that belongs to another
            // e-mail, one that is unavailable and one that doesn't exist all end in the same 404.
            for (const TAmbienteSimulado &Ambiente : Plataforma.Ambientes[Plataforma.TokensDescoberta[Token]])
                if (Ambiente.UUID == UUID && Ambiente.Disponivel) {
                    ResponderJSON(AResposta,
                                  TJSON{{"uuid_ambiente", UUID}, {"url_login", "https://" + Ambiente.Host}});
                    return;
                }
            throw ERespostaErro(404, "AMBIENTE_NAO_ENCONTRADO", "Ambiente não disponível para este e-mail.");
        });

    ARotas.Post("/plataforma/identificacoes/encerramento",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    // Credentials and tokens travel here: errors included, nothing may keep a copy.
                    SemCache(AResposta);
                    TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
                    // ExigirToken runs before the erase, so closing a second time with the same
                    // token gives 401 rather than another success.
                    Plataforma.TokensDescoberta.erase(ExigirToken(Plataforma, APedido));
                    ResponderSemConteudo(AResposta);
                });

    ARotas.Post(
        "/plataforma/cadastros/previsao",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            // Credentials and tokens travel here: errors included, nothing may keep a copy.
            SemCache(AResposta);
            const TJSON Corpo = LerCorpoJSON(APedido);
            TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
            // Called only for its check: the preview stores nothing, and the UUID isn't used
            // further.
            ExigirUUID(Corpo, "uuid_solicitacao");
            if (!Plataforma.TokensDescoberta.count(LerTexto(Corpo, "token_identificacao")))
                throw ERespostaErro(401, "IDENTIFICACAO_NAO_AUTORIZADA", "Confirme seu e-mail novamente.");
            ResponderJSON(AResposta, TJSON{{"host_sugerido", HostDe(LerTexto(Corpo, "nome_empresa"))}});
        });

    ARotas.Post("/plataforma/cadastros/finalizacao", [](TEstadoSimulador &AEstado,
                                                        const httplib::Request &APedido,
                                                        httplib::Response &AResposta) {
        // Credentials and tokens travel here: errors included, nothing may keep a copy.
        SemCache(AResposta);
        const TJSON Corpo = LerCorpoJSON(APedido);
        TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
        const std::string UUID = ExigirUUID(Corpo, "uuid_solicitacao");
        // Here the token comes in the body, not in the Authorization header. The iterator is kept
        // because the registration takes its e-mail from it, never from the request.
        const auto Token = Plataforma.TokensDescoberta.find(LerTexto(Corpo, "token_identificacao"));
        if (Token == Plataforma.TokensDescoberta.end())
            throw ERespostaErro(401, "IDENTIFICACAO_NAO_AUTORIZADA", "Confirme seu e-mail novamente.");
        const std::string Credencial = ExigirCredencial(LerTexto(Corpo, "credencial_continuacao"));
        const auto Existente = Plataforma.Cadastros.find(UUID);
        // A repeated request with the same credential is accepted again with 202 and changes
        // nothing: the first company name, host and step stay, and the password isn't looked at.
        if (Existente != Plataforma.Cadastros.end()) {
            if (Existente->second.Credencial != Credencial)
                throw ERespostaErro(409, "CADASTRO_CONFLITO", "Pedido já registrado com outra credencial.");
        } else {
            const std::string Senha = LerTexto(Corpo, "senha_administrador");
            // Characters, not the bytes of their UTF-8.
            const auto Caracteres = std::count_if(Senha.cbegin(), Senha.cend(),
                                                  [](unsigned char AByte) { return (AByte & 0xC0) != 0x80; });
            if (Caracteres < 12 || Caracteres > 128)
                throw ERespostaErro(400, "SENHA_INVALIDA", "Use uma senha de 12 a 128 caracteres.");
            TCadastroSimulado Novo;
            Novo.Credencial = Credencial;
            Novo.NomeEmpresa = LerTexto(Corpo, "nome_empresa");
            Novo.Email = Token->second;
            Novo.Host = HostDe(Novo.NomeEmpresa);
            // Steps run from 1 to 5, and 5 means ready. Only the execution handler raises the
            // number.
            Novo.Etapa = 1;
            Novo.UUIDAmbiente = NovoUUIDSimulador();
            Plataforma.Cadastros[UUID] = Novo;
        }
        ResponderJSON(AResposta, TJSON{{"situacao", "cadastro_aceito"}}, 202);
    });

    ARotas.Post(
        "/plataforma/cadastros/execucao",
        [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
            // Credentials and tokens travel here: errors included, nothing may keep a copy.
            SemCache(AResposta);
            const TJSON Corpo = LerCorpoJSON(APedido);
            TPlataformaSimulada &Plataforma = AEstado.Area<TPlataformaSimulada>();
            TCadastroSimulado &Item = Cadastro(Plataforma, Corpo);
            // Each query moves the preparation one step, so a person sees it advance.
            TJSON Resposta{{"uuid_solicitacao", LerTexto(Corpo, "uuid_solicitacao")}};
            // The answer carries the step before the increment: four calls report 1, 2, 3 and 4 as
            // "preparando", and the fifth finds 5 and reports "pronto". The step is never raised
            // beyond 5, so later calls repeat the ready answer.
            if (Item.Etapa < 5) {
                Resposta["situacao"] = "preparando";
                Resposta["host_reservado"] = Item.Host;
                Resposta["etapa"] = Item.Etapa++;
            } else {
                Resposta["situacao"] = "pronto";
                Resposta["host_reservado"] = Item.Host;
                Resposta["etapa"] = 5;
                Resposta["url_primeiro_login"] = "https://" + Item.Host;
                Resposta["uuid_ambiente"] = Item.UUIDAmbiente;
                std::vector<TAmbienteSimulado> &Ambientes = Plataforma.Ambientes[Item.Email];
                // The ready branch runs on each further call, so the UUID check keeps the
                // environment from being listed twice. Once added under the registration's e-mail,
                // it can be listed and selected like the demo ones.
                if (std::none_of(Ambientes.begin(), Ambientes.end(),
                                 [&Item](const TAmbienteSimulado &A) { return A.UUID == Item.UUIDAmbiente; }))
                    Ambientes.push_back({Item.UUIDAmbiente, Item.NomeEmpresa, Item.Host, true});
            }
            ResponderJSON(AResposta, Resposta);
        });

    ARotas.Post("/plataforma/cadastros/acompanhamento",
                [](TEstadoSimulador &AEstado, const httplib::Request &APedido, httplib::Response &AResposta) {
                    // Credentials and tokens travel here: errors included, nothing may keep a copy.
                    SemCache(AResposta);
                    const TJSON Corpo = LerCorpoJSON(APedido);
                    // Reads the registration without moving it, so polling here alone leaves the
                    // step where it is. The login address and the environment's UUID are added
                    // only from step 5 on.
                    TCadastroSimulado &Item = Cadastro(AEstado.Area<TPlataformaSimulada>(), Corpo);
                    TJSON Resposta{{"uuid_solicitacao", LerTexto(Corpo, "uuid_solicitacao")},
                                   {"situacao", Item.Etapa >= 5 ? "cadastro_concluido" : "preparando"},
                                   {"host_reservado", Item.Host}};
                    if (Item.Etapa >= 5) {
                        Resposta["url_primeiro_login"] = "https://" + Item.Host;
                        Resposta["uuid_ambiente"] = Item.UUIDAmbiente;
                    }
                    ResponderJSON(AResposta, Resposta);
                });
}
