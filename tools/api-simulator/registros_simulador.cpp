#include "tools/api-simulator/registros_simulador.h"

#include <charconv>

int IdDoCaminho(const httplib::Request &APedido)
{
    const std::string texto = APedido.matches[1];
    int id = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), id);
    return erro == std::errc() && fim == texto.data() + texto.size() ? id : 0;
}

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

bool Contem(std::string_view ATexto, const std::string &APesquisa)
{
    return ChavePesquisaSimulador(ATexto).find(APesquisa) != std::string::npos;
}

std::string TextoObrigatorio(const TJSON &ACorpo, const char *ANome, const char *AMensagem)
{
    std::string texto(SemBrancosNasPontas(LerTexto(ACorpo, ANome)));
    if (texto.empty())
        throw ERespostaErro(422, "CAMPO_OBRIGATORIO", AMensagem);
    return texto;
}

void ConferirVersao(const TJSON &ACorpo, std::int64_t AVersaoAtual)
{
    if (LerInteiro64(ACorpo, "versao") != AVersaoAtual)
        throw ERespostaErro(409, "VERSAO_DESATUALIZADA",
                            "Este cadastro foi alterado por outro usuário depois que você o abriu. Abra-o "
                            "novamente e refaça a alteração.");
}
