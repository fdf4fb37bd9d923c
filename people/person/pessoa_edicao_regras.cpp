/*
 * Compares a postal-code answer with the address being edited, words the messages about it and
 * picks a row's edit state. HaConflitoCEP decides whether the question from PerguntaConflitoCEP
 * applies, and both treat blank text as unknown through small local helpers. The functions keep no
 * state and depend on their arguments alone, so they can be called in any order.
 */
#include "people/person/pessoa_edicao_regras.h"

#include "framework/base/texto.h"

namespace {

QString OuNaoInformado(const QString &ATexto)
{
    const QString texto = Trim(ATexto);
    return texto.isEmpty() ? QStringLiteral("(não informado)") : texto;
}

// A blank on either side counts as no difference: "Centro" against " CENTRO " or against "" gives
// false, against "Jardim" gives true.
bool Difere(const QString &ANoEndereco, const QString &ANaResposta)
{
    const QString endereco = Trim(ANoEndereco);
    const QString resposta = Trim(ANaResposta);
    return !endereco.isEmpty() && !resposta.isEmpty() &&
           QString::compare(endereco, resposta, Qt::CaseInsensitive) != 0;
}

} // namespace

bool HaConflitoCEP(const QString &ALogradouro, const QString &ABairro, int AIdCidadeSelecionada,
                   const TCEPConsulta &AResposta)
{
    // An id of 0 or less means the city is unknown, so the ids are compared only when both are
    // above 0: 0 against 12 is no conflict, 7 against 12 is.
    return Difere(ALogradouro, AResposta.Logradouro) || Difere(ABairro, AResposta.NomeBairro) ||
           (AResposta.IdCidade > 0 && AIdCidadeSelecionada > 0 && AResposta.IdCidade != AIdCidadeSelecionada);
}

QString CidadeDoCEP(const TCEPConsulta &AResposta)
{
    const QString uf = Trim(AResposta.SiglaEstado);
    const QString cidade = OuNaoInformado(AResposta.NomeCidade);
    // A known UF is kept even when the city is blank, which gives "(não informado) - SP".
    return uf.isEmpty() ? cidade : cidade + QStringLiteral(" - ") + uf;
}

QString PerguntaConflitoCEP(const TCEPConsulta &AResposta)
{
    const QString quebra = QStringLiteral("\r\n");
    return QStringLiteral("O CEP foi encontrado com estes dados:") + quebra + quebra +
           QStringLiteral("Logradouro: ") + OuNaoInformado(AResposta.Logradouro) + quebra +
           QStringLiteral("Bairro: ") + OuNaoInformado(AResposta.NomeBairro) + quebra +
           QStringLiteral("Cidade: ") + CidadeDoCEP(AResposta) + quebra + quebra +
           QStringLiteral("Já existem dados diferentes no endereço. Deseja substituí-los? ") +
           QStringLiteral("Os campos ainda vazios serão preenchidos mesmo se você responder Não.");
}

QString MensagemCidadeInativaCEP(const TCEPConsulta &AResposta)
{
    // Unlike CidadeDoCEP, a blank UF is spelled out here as "(não informado)" instead of being
    // dropped.
    return QStringLiteral("O CEP pertence a ") + OuNaoInformado(AResposta.NomeCidade) +
           QStringLiteral(" - ") + OuNaoInformado(AResposta.SiglaEstado) +
           QStringLiteral(", mas essa cidade não está ativa no cadastro do Quelvora. ") +
           QStringLiteral("Selecione ou cadastre a cidade manualmente.");
}

TPessoaEstadoEdicaoRegistro EstadoAposEdicaoPessoa(TPessoaEstadoEdicaoRegistro AAtual, bool ANovo)
{
    // Testing AAtual too keeps a row that is still erNovo from turning into erAlterado when it is
    // edited again with ANovo false.
    return ANovo || AAtual == erNovo ? erNovo : erAlterado;
}
