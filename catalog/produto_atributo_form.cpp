/*
 * Edits product attributes together with their ordered options, on top of a generic page for
 * listing, opening and saving records. MostrarRegistro copies an attribute's options into FOpcoes,
 * the option buttons change only that copy, and GravarRegistro sends the whole list. A stored
 * option that is deleted stays in FOpcoes marked eopExcluida, so grid rows and list positions can
 * differ; FOpcoesGradeIndices maps a row to its position. For that reason a change to FOpcoes must
 * be followed by AtualizarGradeOpcoes, which rebuilds the map, the grid and the button states.
 * Adding, deleting and moving also renumber the options first.
 */
#include "catalog/produto_atributo_form.h"

#include "catalog/produto_atributo_opcao_form.h"
#include "catalog/produto_atributo_opcoes.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/icones.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>
#include <QTableWidget>

#include <algorithm>

namespace {

QString SimNao(bool AValor)
{
    return AValor ? QStringLiteral("Sim") : QStringLiteral("Não");
}

} // namespace

TProdutoAtributoForm::TProdutoAtributoForm(QWidget *AOwner, THTTP *AHTTP,
                                           std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TProdutoAtributo>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Novo atributo");
    textos.SelecioneRegistro = QStringLiteral("Selecione um atributo de produto.");
    textos.Excluido = QStringLiteral("Atributo de produto excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O atributo de produto não está em edição.");
    textos.Carregados = QStringLiteral("%d atributo(s) de produto carregado(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhum atributo de produto encontrado.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(680);
    using C = TColunaCadastro<TProdutoAtributo>;
    // The "Opções" column shows how many options an attribute carries. It can be counted straight
    // from the list result because LerProdutoAtributoJSON refuses an attribute without its option
    // list.
    DefinirColunas(
        {{{QStringLiteral("Código"), 180, TTipoColunaCadastro::Codigo},
          [](const TProdutoAtributo &AAtributo) { return AAtributo.Codigo; },
          {}},
         C::TextoDe(QStringLiteral("Descrição"), 560, &TProdutoAtributo::Descricao),
         {ColunaGradeValor(QStringLiteral("Opções"), 130),
          [](const TProdutoAtributo &AAtributo) { return QString::number(AAtributo.Opcoes.size()); },
          {}},
         C::SeloDe(QStringLiteral("Ativo"), 100, &TProdutoAtributo::Ativo)},
        1);
}

TDescritorPagina TProdutoAtributoForm::Descritor()
{
    return {QStringLiteral("atributos-produto"), QStringLiteral("Atributos de Produto"),
            QStringLiteral("PRODUTO_ATRIBUTO")};
}

void TProdutoAtributoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(QStringLiteral("Código ou descrição"),
                         QStringLiteral("Informe um código ou descrição e pressione F5 para pesquisar."));
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do atributo"), 420);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblCodigo = Nomeado(new QLabel(QStringLiteral("Código"), conteudo), "lblCodigo");
    lblCodigo->setGeometry(24, 8, 200, 20);
    edtCodigo = Nomeado(new TCampoTexto(conteudo), "edtCodigo");
    edtCodigo->setGeometry(24, 32, 200, 36);
    edtCodigo->DefinirLimiteDigitacao(20);
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(248, 8, 300, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(248, 32, 416, 36);
    edtDescricao->DefinirLimiteDigitacao(100);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(688, 38, 100, 24);
    chkAtivo->setChecked(true);

    lblOpcoes = Nomeado(new QLabel(QStringLiteral("Opções"), conteudo), "lblOpcoes");
    lblOpcoes->setGeometry(24, 84, 200, 20);
    lblAjudaOpcoes = Nomeado(
        new QLabel(
            QStringLiteral("Use Subir e Descer para definir a ordem apresentada no cadastro de produtos."),
            conteudo),
        "lblAjudaOpcoes");
    lblAjudaOpcoes->setWordWrap(true);
    lblAjudaOpcoes->setGeometry(24, 106, 800, 20);

    // The buttons differ in name, caption and horizontal position only. They are 40 wide and
    // placed 48 apart (24, 72, 120, 168, 216), which leaves a gap of 8.
    const auto criarBotao = [conteudo](const char *ANome, const QString &ALegenda, int AX) {
        auto *botao = Nomeado(new TBotao(conteudo), ANome);
        botao->setText(ALegenda);
        botao->DefinirEstiloVisual(bsApoio);
        botao->setGeometry(AX, 136, 40, 40);
        return botao;
    };
    btnAdicionarOpcao = criarBotao("btnAdicionarOpcao", QString(), 24);
    btnEditarOpcao = criarBotao("btnEditarOpcao", QString(), 72);
    btnExcluirOpcao = criarBotao("btnExcluirOpcao", QString(), 120);
    btnSubirOpcao = criarBotao("btnSubirOpcao", QStringLiteral("Subir"), 168);
    btnDescerOpcao = criarBotao("btnDescerOpcao", QStringLiteral("Descer"), 216);
    ConfigurarBotaoSomenteIcone(btnAdicionarOpcao, QStringLiteral("DESKTOP_ICONE_ACAO_ADICIONAR"),
                                QStringLiteral("Adicionar opção"));
    ConfigurarBotaoSomenteIcone(btnEditarOpcao, QStringLiteral("DESKTOP_ICONE_ACAO_EDITAR"),
                                QStringLiteral("Alterar opção selecionada"));
    ConfigurarBotaoSomenteIcone(btnExcluirOpcao, QStringLiteral("DESKTOP_ICONE_ACAO_EXCLUIR"),
                                QStringLiteral("Excluir opção selecionada"));
    ConfigurarBotaoSomenteIcone(btnSubirOpcao, QStringLiteral("DESKTOP_ICONE_ACAO_SUBIR"),
                                QStringLiteral("Subir opção"));
    ConfigurarBotaoSomenteIcone(btnDescerOpcao, QStringLiteral("DESKTOP_ICONE_ACAO_DESCER"),
                                QStringLiteral("Descer opção"));
    connect(btnAdicionarOpcao, &QPushButton::clicked, this, &TProdutoAtributoForm::btnAdicionarOpcaoClick);
    connect(btnEditarOpcao, &QPushButton::clicked, this, &TProdutoAtributoForm::btnEditarOpcaoClick);
    connect(btnExcluirOpcao, &QPushButton::clicked, this, &TProdutoAtributoForm::btnExcluirOpcaoClick);
    connect(btnSubirOpcao, &QPushButton::clicked, this, &TProdutoAtributoForm::btnSubirOpcaoClick);
    connect(btnDescerOpcao, &QPushButton::clicked, this, &TProdutoAtributoForm::btnDescerOpcaoClick);

    // Set up like the result grid: one header row, whole-row selection, rows 34 high.
    grdOpcoes = Nomeado(new QTableWidget(conteudo), "grdOpcoes");
    grdOpcoes->setGeometry(24, 188, 800, 216);
    grdOpcoes->setColumnCount(5);
    grdOpcoes->setHorizontalHeaderLabels({QStringLiteral("Ordem"), QStringLiteral("Código"),
                                          QStringLiteral("Descrição"), QStringLiteral("Ativa"),
                                          QStringLiteral("Em uso")});
    // Starting widths, in the order of the header labels. They add up to 950 in a grid 800 wide;
    // AoFicarPronto later passes the grid to ConfigurarAjusteGrade.
    const int larguras[] = {70, 180, 500, 90, 110};
    for (int coluna = 0; coluna < 5; ++coluna)
        grdOpcoes->setColumnWidth(coluna, larguras[coluna]);
    ConfigurarGradeSelecaoLinhas(grdOpcoes);
    // The signal delivers the new row first; the new column and the previous cell do not matter
    // here. It is blocked while AtualizarGradeOpcoes rebuilds the grid, so that method updates the
    // buttons itself.
    connect(grdOpcoes, &QTableWidget::currentCellChanged, this,
            [this](int ALinha, int, int, int) { AtualizarBotoesOpcoes(ALinha); });
    // A double click is not stopped by a disabled button, so the checks inside btnEditarOpcaoClick
    // are what keep it from editing outside edit mode.
    connect(grdOpcoes, &QTableWidget::cellDoubleClicked, this, [this] { btnEditarOpcaoClick(); });
    DefinirCampoInicial(edtDescricao);
}

void TProdutoAtributoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    FTamanhoPagina = 200;
    CriarRegua(PainelFiltros());
    CriarReguaIgnorando(FSecaoDados.Conteudo,
                        {btnAdicionarOpcao, btnEditarOpcao, btnExcluirOpcao, btnSubirOpcao, btnDescerOpcao});
}

void TProdutoAtributoForm::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    AplicarVisualBotao(btnAdicionarOpcao, false, false);
    AplicarVisualBotao(btnEditarOpcao, false, false);
    AplicarVisualBotao(btnExcluirOpcao, false, true);
    AplicarVisualBotao(btnSubirOpcao, false, false);
    AplicarVisualBotao(btnDescerOpcao, false, false);
    btnAdicionarOpcao->DefinirCorFundo(CorPaleta(12));
    btnAdicionarOpcao->DefinirCorTexto(CorPaleta(11));
    // Column numbers here and in the painter below follow the labels set in CriarControles: 0
    // Ordem, 1 Código, 2 Descrição, 3 Ativa, 4 Em uso. Reordering the labels means changing these
    // numbers as well.
    ConfigurarAjusteGrade(grdOpcoes, 2, {}, {0, 3, 4});
    DefinirColunasDeValoresGrade(grdOpcoes, {1});
    AplicarAzulDeAcaoGrade(grdOpcoes, [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        if (AColuna == 1)
            AVisual.CorTexto = CorPaleta(11);
        // The grid keeps one blank row when there are no options, so a painted row may have no
        // option behind it. Without the row check, FOpcoesGradeIndices.at(0) would read past the
        // end of an empty list.
        if ((AColuna == 3 || AColuna == 4) && ALinha >= 0 && ALinha < QuantidadeLinhasOpcoes()) {
            const TProdutoAtributoOpcao &opcao = FOpcoes.at(FOpcoesGradeIndices.at(ALinha));
            // The colours come from the option itself and not from the cell's "Sim" or "Não", so
            // changing those texts does not affect the badges.
            const bool marcado = AColuna == 3 ? opcao.Ativo : opcao.EmUso;
            AVisual.Selo = true;
            AVisual.TamanhoFonte = 11;
            AVisual.CorTexto = CorPaleta(marcado ? 13 : 5);
            AVisual.CorSelo = CorPaleta(marcado ? 14 : 2);
        }
    });
}

void TProdutoAtributoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    // Neither rule looks at the options: an attribute with an empty option list passes both.
    Validacao()->CampoObrigatorio(edtCodigo, QStringLiteral("Informe o código do atributo."));
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição do atributo."));
}

void TProdutoAtributoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    // Stored before AtualizarBotoesOpcoes is called below, because that method reads the flag to
    // decide which buttons are enabled.
    FEditorSomenteLeitura = ASomenteLeitura;
    // The code of an attribute in use stays locked even while the rest can be edited.
    // RegistroAtual() may be null, so it is tested before EmUso is read.
    edtCodigo->setReadOnly(ASomenteLeitura || (RegistroAtual() && RegistroAtual()->EmUso));
    edtDescricao->setReadOnly(ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    AtualizarBotoesOpcoes(grdOpcoes->currentRow());
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TProdutoAtributoForm::PrepararNovo()
{
    TfrmCadastro::PrepararNovo();
    // A new attribute starts from its code; an attribute being edited from its description.
    if (edtCodigo->isVisible())
        edtCodigo->setFocus();
}

QList<TProdutoAtributo> TProdutoAtributoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The answer of the API is treated as complete, so no further page is announced.
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

TProdutoAtributo TProdutoAtributoForm::GravarRegistro(bool AInclusao)
{
    TProdutoAtributoGravacao dados;
    // The code is normalised only here, so the value sent can differ from the text in the field.
    dados.Codigo = NormalizarCodigoOpcao(edtCodigo->text());
    dados.Descricao = Trim(edtDescricao->text());
    dados.Ativo = chkAtivo->isChecked();
    // A version of 0 makes the JSON writer leave the member out on creation. An update sends the
    // version that was read with the record.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    // The list goes out whole, including the options marked as deleted that the grid no longer
    // shows.
    dados.Opcoes = FOpcoes;
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TProdutoAtributoForm::MostrarRegistro(const TProdutoAtributo &AAtributo)
{
    edtCodigo->setText(AAtributo.Codigo);
    edtDescricao->setText(AAtributo.Descricao);
    chkAtivo->setChecked(AAtributo.Ativo);
    FOpcoes = AAtributo.Opcoes;
    // Showing a record starts a new round of edits. A leftover eopExcluida would keep the option
    // out of the grid, and any other leftover state would be sent on the next save.
    for (TProdutoAtributoOpcao &opcao : FOpcoes)
        opcao.Estado = eopSemAlteracao;
    AtualizarGradeOpcoes(0);
}

void TProdutoAtributoForm::LimparEditores()
{
    edtCodigo->clear();
    edtDescricao->clear();
    // A new attribute starts active, the same default that CriarControles gives the box.
    chkAtivo->setChecked(true);
    FOpcoes.clear();
    AtualizarGradeOpcoes(0);
}

QString TProdutoAtributoForm::NomeParaExclusao(const TProdutoAtributo &AAtributo) const
{
    // The description may be blank, and the code then identifies the attribute to the user.
    return TextoVazioOuBranco(AAtributo.Descricao) ? AAtributo.Codigo : AAtributo.Descricao;
}

QString TProdutoAtributoForm::MotivoRecusaExclusao(const TProdutoAtributo &AAtributo) const
{
    return AAtributo.EmUso
               ? QStringLiteral("Este atributo participa de modelos e não pode ser excluído. Edite o "
                                "cadastro e inative-o para impedir novos usos.")
               : QString();
}

// Rebuilds everything derived from FOpcoes and selects ALinha, or the nearest row that exists.
// Callers change the list first and then call this, since the old row map no longer fits the list.
void TProdutoAtributoForm::AtualizarGradeOpcoes(int ALinha)
{
    // With the options A, B (deleted) and C, the map becomes {0, 2}: row 1 of the grid is FOpcoes
    // position 2.
    FOpcoesGradeIndices.clear();
    for (int indice = 0; indice < FOpcoes.size(); ++indice)
        if (FOpcoes.at(indice).Estado != eopExcluida)
            FOpcoesGradeIndices.append(indice);
    const int linhas = QuantidadeLinhasOpcoes();
    // Clearing, resizing and selecting would otherwise emit currentCellChanged on a half-built
    // grid. The block lasts until the method returns.
    const QSignalBlocker bloqueio(grdOpcoes);
    // The table owns its items: this deletes the old ones, and setItem below takes over the new
    // ones, so nothing is freed by hand.
    grdOpcoes->clearContents();
    // An empty list still leaves one blank row. Row checks must therefore use
    // QuantidadeLinhasOpcoes and not the grid's row count.
    grdOpcoes->setRowCount(std::max(1, linhas));
    for (int linha = 0; linha < linhas; ++linha) {
        const TProdutoAtributoOpcao &opcao = FOpcoes.at(FOpcoesGradeIndices.at(linha));
        const QStringList textos{QString::number(opcao.Ordem), opcao.Codigo, opcao.Descricao,
                                 SimNao(opcao.Ativo), SimNao(opcao.EmUso)};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            grdOpcoes->setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
    }
    // After the last of four rows is deleted, ALinha is 3 and linhas is 3, so row 2 is selected.
    // The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs a bound
    // that is not below the lower one.
    const int selecionada = std::clamp(ALinha, 0, std::max(0, linhas - 1));
    grdOpcoes->setCurrentCell(selecionada, 0);
    AtualizarBotoesOpcoes(selecionada);
}

void TProdutoAtributoForm::AtualizarBotoesOpcoes(int ALinha)
{
    const bool editavel = !FEditorSomenteLeitura;
    // The blank row of an empty list is not valid, so only adding remains possible there. With
    // three options, row 0 cannot go up and row 2 cannot go down.
    const bool linhaValida = editavel && ALinha >= 0 && ALinha < QuantidadeLinhasOpcoes();
    btnAdicionarOpcao->setEnabled(editavel);
    btnEditarOpcao->setEnabled(linhaValida);
    btnExcluirOpcao->setEnabled(linhaValida);
    btnSubirOpcao->setEnabled(linhaValida && ALinha > 0);
    btnDescerOpcao->setEnabled(linhaValida && ALinha < QuantidadeLinhasOpcoes() - 1);
}

// Turns the selected grid row into a position in FOpcoes. It throws when no row is selected and
// also on the blank row, so callers can use the result as an index without checking it.
int TProdutoAtributoForm::IndiceOpcaoSelecionada() const
{
    const int linha = grdOpcoes->currentRow();
    if (linha < 0 || linha >= QuantidadeLinhasOpcoes())
        throw EInvalidOpException(QStringLiteral("Selecione uma opção do atributo."));
    return FOpcoesGradeIndices.at(linha);
}

// Repeats the dialog until the option is accepted or the user cancels. AOpcao is changed in place
// even when a duplicate is refused and the user then cancels, so callers pass a copy and store it
// only on true. AIndice is the option's position in FOpcoes, or -1 for one not yet in the list.
bool TProdutoAtributoForm::EditarOpcaoSemDuplicar(TProdutoAtributoOpcao &AOpcao, int AIndice, bool ANova)
{
    for (;;) {
        if (!TProdutoAtributoOpcaoForm::Execute(this, AOpcao, ANova))
            return false;
        const QString duplicada = MensagemOpcaoDuplicada(FOpcoes, AOpcao, AIndice);
        if (duplicada.isEmpty())
            return true;
        // The dialog opens again with the values as typed.
        MostrarAviso(this, duplicada);
    }
}

void TProdutoAtributoForm::btnAdicionarOpcaoClick()
{
    if (!EditandoRegistro())
        return;
    TProdutoAtributoOpcao opcao;
    opcao.Ativo = true;
    // Proposes the next place among the visible options: with two in the grid, the new one gets 3.
    // Deleted options do not count.
    opcao.Ordem = QuantidadeLinhasOpcoes() + 1;
    opcao.Estado = eopNova;
    if (!EditarOpcaoSemDuplicar(opcao, -1, true))
        return;
    FOpcoes.append(opcao);
    RenumerarOpcoes(FOpcoes);
    // Selects the option just added. With two options before, the grid now has rows 0 to 2 and row
    // 2 is chosen; a value past the end is brought back by the clamp.
    AtualizarGradeOpcoes(QuantidadeLinhasOpcoes());
}

void TProdutoAtributoForm::btnEditarOpcaoClick()
{
    if (!EditandoRegistro())
        return;
    const int indice = IndiceOpcaoSelecionada();
    // The dialog works on a copy, so cancelling leaves the entry in FOpcoes untouched.
    TProdutoAtributoOpcao copia = FOpcoes.at(indice);
    if (!EditarOpcaoSemDuplicar(copia, indice, false))
        return;
    FOpcoes[indice] = copia;
    AtualizarGradeOpcoes(grdOpcoes->currentRow());
}

void TProdutoAtributoForm::btnExcluirOpcaoClick()
{
    if (!EditandoRegistro())
        return;
    const int indice = IndiceOpcaoSelecionada();
    // Kept before the grid is rebuilt, so that the selection can return to the same place.
    const int linha = grdOpcoes->currentRow();
    // A reference into the list, valid only while the list keeps its elements in place. Nothing
    // may read it after the removeAt below.
    TProdutoAtributoOpcao &opcao = FOpcoes[indice];
    // An option in use cannot be deleted, so the button offers to make it inactive instead. This
    // branch returns without renumbering, since no option leaves the list or changes place.
    if (opcao.EmUso) {
        if (!opcao.Ativo) {
            MostrarInformacao(this, QStringLiteral("A opção já está inativa."));
            return;
        }
        if (!Confirmar(this, Formatar(QStringLiteral("A opção \"%s\" já participa de modelos e não pode ser "
                                                     "excluída. Deseja inativá-la?"),
                                      opcao.Descricao)))
            return;
        opcao.Ativo = false;
        // A new option has to stay eopNova: marked as changed, it would be sent as an edit of
        // something that was never stored.
        if (opcao.Estado != eopNova)
            opcao.Estado = eopAlterada;
        AtualizarGradeOpcoes(linha);
        return;
    }
    if (!Confirmar(this,
                   Formatar(QStringLiteral("Deseja realmente excluir a opção \"%s\"?"), opcao.Descricao)))
        return;
    // A new option was never stored: it simply leaves the list. A stored one goes to the API as deleted.
    if (opcao.Estado == eopNova)
        FOpcoes.removeAt(indice);
    else
        opcao.Estado = eopExcluida;
    // Comes before the redraw because the grid shows the Ordem of each option.
    RenumerarOpcoes(FOpcoes);
    // The same row now holds the option that followed the deleted one. If the last row was
    // deleted, the selection falls back to the one above.
    AtualizarGradeOpcoes(linha);
}

// Swaps the selected option with its visible neighbour. With A, B (deleted) and C the map is {0,
// 2}, so moving A down swaps positions 0 and 2, giving C, B, A, and selects row 1.
void TProdutoAtributoForm::MoverOpcao(int ADeslocamento)
{
    if (!EditandoRegistro())
        return;
    const int linha = grdOpcoes->currentRow();
    const int destino = linha + ADeslocamento;
    // Both rows are checked because both index FOpcoesGradeIndices. Moving the first option up or
    // the last one down simply does nothing.
    if (linha < 0 || linha >= QuantidadeLinhasOpcoes() || destino < 0 || destino >= QuantidadeLinhasOpcoes())
        return;
    // Deleted options between the two stay where they are.
    FOpcoes.swapItemsAt(FOpcoesGradeIndices.at(linha), FOpcoesGradeIndices.at(destino));
    RenumerarOpcoes(FOpcoes);
    // The selection follows the moved option, so repeated clicks keep moving the same one.
    AtualizarGradeOpcoes(destino);
}

// Rows are numbered from the top, so up is -1 and down is +1; the limits are checked in
// MoverOpcao.
void TProdutoAtributoForm::btnSubirOpcaoClick()
{
    MoverOpcao(-1);
}

void TProdutoAtributoForm::btnDescerOpcaoClick()
{
    MoverOpcao(+1);
}
